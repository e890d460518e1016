#pragma once
// One playable song of the catalogue: what the song list, the downloads and the play flow use.
#include <string>
#include <tuple>

#include "game/menu/EditData.h"

namespace quartet {

struct GameData {
    std::string SongIconURL;
    std::string SongName;
    std::string SongURL;
    std::string ArtistName;
    quartet::EditData EditData;  // the field keeps the catalogue key's name
    std::string UID;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("SongIconURL", &GameData::SongIconURL), engine::field("SongName", &GameData::SongName),
                          engine::field("SongURL", &GameData::SongURL),         engine::field("ArtistName", &GameData::ArtistName),
                          engine::field("EditData", &GameData::EditData),       engine::field("UID", &GameData::UID)};
    }
    friend bool operator==(const GameData&, const GameData&) = default;
};

}  // namespace quartet
