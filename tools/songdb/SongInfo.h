#pragma once
// song.json of a song maker's folder: the catalogue values of one song that its chart does not carry.
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quartet::songdb {

/// One song's names, its identifier, its language ("en", "ko" or "ja") and its place in the lists.
struct SongInfo {
    std::string UID;
    std::string SongName;
    std::string ArtistName;
    std::string language;
    bool unlocked = false;  // listed in the language's SongsUnlocked
    int order = 0;          // its place in SongsOrder; songs without one follow, by folder name

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("UID", &SongInfo::UID),           engine::field("SongName", &SongInfo::SongName),
                          engine::field("ArtistName", &SongInfo::ArtistName), engine::field("language", &SongInfo::language),
                          engine::field("unlocked", &SongInfo::unlocked), engine::field("order", &SongInfo::order)};
    }
    friend bool operator==(const SongInfo&, const SongInfo&) = default;
};

}  // namespace quartet::songdb
