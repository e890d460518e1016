/*
 * Describes one JSON document as nine parallel parts, three kinds of content for each of three
 * languages. Parse gives back a whole catalogue or an error in its Result. Unlike Jsondata it
 * declares no Write, so this shape serves reading.
 */
#pragma once
// The catalogue: the song database's whole document, per language its songs, the editor's
// records and its list variables.
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Result.h"
#include "game/menu/EditorData.h"
#include "game/menu/GameData.h"
#include "game/menu/GameVariable.h"

namespace quartet {

struct LEServerData {
    std::vector<EditorData> KorEditorData;
    std::vector<EditorData> EngEditorData;
    std::vector<EditorData> JapEditorData;
    // These run Kor, Jap, Eng while the other two groups run Kor, Eng, Jap, so filling the struct
    // by position would swap two languages.
    std::vector<GameData> KorGameData;
    std::vector<GameData> JapGameData;
    std::vector<GameData> EngGameData;
    GameVariable KorVariables;
    GameVariable EngVariables;
    GameVariable JapVariables;

    // Pairs a key with a member by hand; a pointer to another language's member has the same type
    // and would still compile.
    static constexpr auto jsonFields() {
        return std::tuple{engine::field("KorEditorData", &LEServerData::KorEditorData),
                          engine::field("EngEditorData", &LEServerData::EngEditorData),
                          engine::field("JapEditorData", &LEServerData::JapEditorData),
                          engine::field("KorGameData", &LEServerData::KorGameData),
                          engine::field("JapGameData", &LEServerData::JapGameData),
                          engine::field("EngGameData", &LEServerData::EngGameData),
                          engine::field("KorVariables", &LEServerData::KorVariables),
                          engine::field("EngVariables", &LEServerData::EngVariables),
                          engine::field("JapVariables", &LEServerData::JapVariables)};
    }

    /// Reads a catalogue text.
    static engine::Result<LEServerData> Parse(std::string_view text);
};

}  // namespace quartet
