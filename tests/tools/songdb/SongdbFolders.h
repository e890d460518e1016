#pragma once
// Scratch folders for the song database tests, and copies of the demo songs to build from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/Files.h"
#include "support/ScratchFolder.h"

namespace quartet::testing {

inline const std::filesystem::path DEMO_SONGS = QUARTET_DEMO_SONGS_DIR;

/// A fresh folder of the running test's own, removed afterwards.
struct SongdbScratch {
    const ScratchFolder scratch{"songdb"};
    const std::filesystem::path path = scratch.path();
};

/// Copies a demo song's folder to folder/name.
inline void copyDemoSong(const std::string& uid, const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy(DEMO_SONGS / uid, folder / name, std::filesystem::copy_options::recursive);
}

/// Replaces a file's text, failing the test when it cannot.
inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    ASSERT_TRUE(engine::replaceTextFile(file, text).ok()) << file;
}

}  // namespace quartet::testing
