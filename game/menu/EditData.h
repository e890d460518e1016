#pragma once
// One chart edit of a song: who made it and the chart text (a JSON text held as one string, which
// the copies of a record share).
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quartet {

struct EditData {
    std::string Author;
    engine::SharedText Json;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("Author", &EditData::Author), engine::field("Json", &EditData::Json)};
    }
    friend bool operator==(const EditData&, const EditData&) = default;
};

}  // namespace quartet
