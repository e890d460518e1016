#pragma once
// index.json of the demo content: which songs there are and where each one's files lie,
// relative to the index. Media follow the built-in names: "Clip/" and "Icon/" then the identifier.
#include "engine/json/JsonRecord.h"

#include <string>
#include <tuple>
#include <vector>

namespace quartet::demosongs {

/// One song of the index.
struct DemoSongEntry {
    std::string UID;
    std::string songName;
    std::string artistName;
    std::string chart;  // "Chart/1001.json"
    std::string clip;   // "Clip/1001.ogg"
    std::string icon;   // "Icon/1001.png"

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("UID", &DemoSongEntry::UID), engine::field("songName", &DemoSongEntry::songName),
                          engine::field("artistName", &DemoSongEntry::artistName),
                          engine::field("chart", &DemoSongEntry::chart), engine::field("clip", &DemoSongEntry::clip),
                          engine::field("icon", &DemoSongEntry::icon)};
    }
    bool operator==(const DemoSongEntry&) const = default;
};

/// The document root: the songs in catalogue order.
struct DemoIndex {
    std::vector<DemoSongEntry> songs;

    static constexpr auto jsonFields() { return std::tuple{engine::field("songs", &DemoIndex::songs)}; }
    bool operator==(const DemoIndex&) const = default;
};

}  // namespace quartet::demosongs
