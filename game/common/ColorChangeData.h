#pragma once
// A colour theme cue of a chart.
#include "engine/json/JsonRecord.h"

#include <tuple>

namespace quartet {

/// Asks for the next colour theme once changeTime seconds of running play have passed.
struct ColorChangeData {
    float changeTime = 0;

    static constexpr auto jsonFields() { return std::tuple{engine::field("changeTime", &ColorChangeData::changeTime)}; }
    bool operator==(const ColorChangeData&) const = default;
};

}  // namespace quartet
