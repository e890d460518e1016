#pragma once
// One named colour of a colour theme.
#include <string>

#include "engine/render/Color.h"

namespace quartet {

struct ColorData {
    engine::Color color;    // the colour
    std::string colorName;  // the name components ask for it by; compared exactly
};

}  // namespace quartet
