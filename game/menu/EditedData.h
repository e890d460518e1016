#pragma once
// The wrapper of a song's chart edits, in the editor's order.
#include <tuple>
#include <vector>

#include "game/menu/EditData.h"

namespace quartet {

struct EditedData {
    std::vector<quartet::EditData> EditData;  // the field keeps the catalogue key's name

    static constexpr auto jsonFields() { return std::tuple{engine::field("EditData", &EditedData::EditData)}; }
    friend bool operator==(const EditedData&, const EditedData&) = default;
};

}  // namespace quartet
