/*
 * Holds four strings that travel to and from JSON through a single field table, so a new member
 * joins the document only once jsonFields names it too.
 */
#pragma once
// The list variables of one language: identifier lists, comma separated.
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quartet {

struct GameVariable {
    std::string FinalList;
    std::string ShowList;
    std::string SongsOrder;
    std::string SongsUnlocked;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("FinalList", &GameVariable::FinalList), engine::field("ShowList", &GameVariable::ShowList),
                          engine::field("SongsOrder", &GameVariable::SongsOrder),
                          engine::field("SongsUnlocked", &GameVariable::SongsUnlocked)};
    }
    // Compares the raw text, so "a,b" and "a, b" count as different.
    friend bool operator==(const GameVariable&, const GameVariable&) = default;
};

}  // namespace quartet
