#pragma once
// One language's part of the catalogue as a document: the local catalogue file of online mode
// and the built-in catalogue of production mode.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Result.h"
#include "game/menu/GameData.h"
#include "game/menu/GameVariable.h"

namespace quartet {

struct Jsondata {
    std::string JsonVersion;
    std::string Date;
    std::vector<GameData> data;
    GameVariable variable;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("JsonVersion", &Jsondata::JsonVersion), engine::field("Date", &Jsondata::Date),
                          engine::field("data", &Jsondata::data), engine::field("variable", &Jsondata::variable)};
    }

    /// Reads a local or built-in catalogue document.
    static engine::Result<Jsondata> Parse(std::string_view text);
    /// The compact JSON text of the document, every field in declaration order.
    std::string Write() const;
};

}  // namespace quartet
