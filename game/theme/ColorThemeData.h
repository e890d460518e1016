#pragma once
// One colour theme: a named, stand-alone piece of data that a scene builder hands to the theme
// manager; code never changes it once made.
#include <string>
#include <vector>

#include "game/theme/ColorData.h"

namespace quartet {

struct ColorThemeData {
    std::string name;                  // how people call the theme; the game never reads it
    std::vector<ColorData> colorData;  // the theme's colours; of two entries with one name, the earlier wins
};

}  // namespace quartet
