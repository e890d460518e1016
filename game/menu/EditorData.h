#pragma once
// The chart editor's record of a song with all of its edits; carried, not used by the game.
#include <string>
#include <tuple>

#include "game/menu/EditedData.h"

namespace quartet {

struct EditorData {
    std::string SongIconURL;
    std::string SongName;
    std::string SongURL;
    std::string ArtistName;
    quartet::EditedData EditedData;  // the field keeps the catalogue key's name
    std::string UID;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("SongIconURL", &EditorData::SongIconURL), engine::field("SongName", &EditorData::SongName),
                          engine::field("SongURL", &EditorData::SongURL),         engine::field("ArtistName", &EditorData::ArtistName),
                          engine::field("EditedData", &EditorData::EditedData),   engine::field("UID", &EditorData::UID)};
    }
    friend bool operator==(const EditorData&, const EditorData&) = default;
};

}  // namespace quartet
