#pragma once
// One song of a song maker's folder: chart.json, music.ogg, icon.png or icon.jpg and song.json,
// read and checked together, so a song is either whole or left out with every reason.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/songdb/SongInfo.h"

namespace quartet::songdb {

/// A song whose files are all present and clean.
struct Song {
    SongInfo info;
    bool ordered = false;  // song.json gave an "order"
    std::string folderName;
    std::string chart;     // the chart text as written
    std::filesystem::path music;
    std::filesystem::path icon;
};

/// The song when it is clean, else every problem; and the chart's warnings either way. Each
/// starts with the folder and file it is about.
struct SongReading {
    std::optional<Song> song;
    std::vector<std::string> problems;
    std::vector<std::string> warnings;
};

class SongFolder {
public:
    static constexpr const char* CHART_FILE = "chart.json";
    static constexpr const char* MUSIC_FILE = "music.ogg";
    static constexpr const char* PNG_ICON_FILE = "icon.png";
    static constexpr const char* JPEG_ICON_FILE = "icon.jpg";
    static constexpr const char* INFO_FILE = "song.json";

    /// Reads and checks the song in the folder.
    static SongReading read(const std::filesystem::path& folder);
};

}  // namespace quartet::songdb
