#pragma once
// One chart edit of a song: who made it and the chart text (a JSON text held as one string).
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quartet {

struct EditData {
    std::string Author;
    std::string Json;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("Author", &EditData::Author), engine::field("Json", &EditData::Json)};
    }
    friend bool operator==(const EditData&, const EditData&) = default;
};

}  // namespace quartet
