#pragma once
// Scratch folders for the song database tests, and copies of the demo songs to build from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/Files.h"

namespace quartet::testing {

inline const std::filesystem::path DEMO_SONGS = QUARTET_DEMO_SONGS_DIR;

/// A fresh folder named after the running test (its suite and name) and this process, so runs of
/// the same test from other builds at the same time never share it; removed afterwards.
struct SongdbScratch {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path path = std::filesystem::temp_directory_path() / "quartet-songdb" / test.test_suite_name() /
                                 (std::string(test.name()) + "-" + std::to_string(getpid()));
    SongdbScratch() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~SongdbScratch() { std::filesystem::remove_all(path); }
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
