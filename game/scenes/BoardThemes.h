#pragma once
// The board scene's colour themes and the colour names its theme-following components follow.
// Every theme holds every name, so no component falls back to black.
#include <array>
#include <vector>

#include "game/theme/ColorThemeData.h"

namespace quartet {

namespace BoardColor {
inline constexpr const char* CAMERA_BACKGROUND = "Camera Background";
inline constexpr const char* BACKGROUND_TOP = "Background Top";        // gradient, upper edge
inline constexpr const char* BACKGROUND_BOTTOM = "Background Bottom";  // gradient, lower edge
inline constexpr const char* LANE_LINE = "Lane Line";
inline constexpr const char* SHORT_TILE = "Short Tile";
inline constexpr const char* LONG_TILE = "Long Tile";
inline constexpr const char* LONG_TILE_TRACK = "Long Tile Track";  // the trail a held long tile leaves
inline constexpr const char* TAPPED_TILE = "Tapped Tile";
inline constexpr const char* EFFECT = "Effect";            // particle colour of tap effects
inline constexpr const char* EFFECT_GLOW = "Effect Glow";  // their material's emission

inline constexpr std::array ALL = {CAMERA_BACKGROUND, BACKGROUND_TOP, BACKGROUND_BOTTOM, LANE_LINE, SHORT_TILE,
                                   LONG_TILE,         LONG_TILE_TRACK, TAPPED_TILE,      EFFECT,    EFFECT_GLOW};
}  // namespace BoardColor

/// The board's themes, the first one shown at the start of a song: dark grounds, bright tiles.
std::vector<ColorThemeData> boardThemes();

}  // namespace quartet
