#pragma once
// Writes the demo content into a folder: per song its chart, Ogg Vorbis clip and PNG icon, then
// index.json; on request also the songs as a song maker's folder for quartet-songdb. Songs are
// made in parallel; every file is written whole or not at all, and the index comes last, so an
// index on disk always names files that exist.
#include "engine/core/Result.h"
#include "game/menu/Jsondata.h"
#include "tools/demosongs/DemoIndex.h"
#include "tools/demosongs/Melody.h"
#include "tools/demosongs/SampleBuffer.h"
#include "tools/songdb/SongInfo.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quartet::demosongs {

class DemoContent {
public:
    static constexpr const char* INDEX_FILE = "index.json";
    /// The built-in catalogue the game lists the songs from, found among its resources as "catalogue".
    static constexpr const char* CATALOGUE_FILE = "catalogue.json";
    /// The content's date in the catalogue: fixed, so every build writes the same file.
    static constexpr const char* CATALOGUE_DATE = "2026-12-01";

    /// The index entry of a melody: its names and the relative paths of its three files.
    static DemoSongEntry entryFor(const Melody& melody);
    /// A melody's clip as Ogg Vorbis bytes, titled after it; its serial comes from the UID, so every run writes the same file.
    static engine::Result<std::string> encodeClip(const SampleBuffer& sound, const Melody& melody);
    /// Writes one song's chart, clip and icon under the folder, making its Chart, Clip and Icon folders.
    static engine::Result<void> writeSong(const std::filesystem::path& folder, const Melody& melody);
    /// The built-in catalogue of the melodies: every song listed in order, charts inside, the first one unlocked.
    static Jsondata catalogueFor(const std::vector<Melody>& melodies);
    /// The song maker's song.json of a melody at a place in the list; only the first song is unlocked, as in the catalogue.
    static songdb::SongInfo songInfoFor(const Melody& melody, int order);
    /// Writes a song written under the folder as a song maker's song: songsFolder/UID/ with chart.json, music.ogg, icon.png, song.json.
    static engine::Result<void> writeSongFolder(const std::filesystem::path& songsFolder, const std::filesystem::path& folder,
                                                const Melody& melody, int order);
    /// Writes every song (and, given a songs folder, each as a song maker's song), the catalogue and then the index;
    /// the first failure is returned, naming the file.
    static engine::Result<DemoIndex> write(const std::filesystem::path& folder, const std::vector<Melody>& melodies,
                                           const std::filesystem::path& songsFolder = {});
};

}  // namespace quartet::demosongs
