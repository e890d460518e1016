#pragma once
// Where the children of the board's tile prototypes sit. BoardScene.cpp builds the prototypes with
// them at these positions, named as here; the tile generator and the autoplay player find them
// here, and a test checks each name at its path.
#include <array>

#include "game/layouts/LayoutElement.h"

namespace quartet {

struct TileLayout {
    /// A tile's and a long-tile piece's height in board units; the chart maker spaces tiles by it too.
    static constexpr float HEIGHT = 2.4f;

    // A short tile.
    static constexpr LayoutElement SHORT_HIT_SPLASH{"Hit Splash", {0}};
    static constexpr LayoutElement SHORT_BURST{"Tile Burst", {1}};
    /// Every element of a short tile.
    static constexpr std::array SHORT_ALL{SHORT_HIT_SPLASH, SHORT_BURST};

    // The head of a long tile; its pieces are hung on it after these, the end piece last.
    static constexpr LayoutElement HEAD_HOLD_FILL{"Hold Fill", {1}};
    static constexpr LayoutElement HEAD_HOLD_MARKER{"Hold Marker", {2}};
    /// Every element of a long tile's head.
    static constexpr std::array HEAD_ALL{HEAD_HOLD_FILL, HEAD_HOLD_MARKER};

    // The end piece of a long tile.
    static constexpr LayoutElement END_HOLD_COMPLETE{"Hold Complete", {1}};
    /// Every element of a long tile's end piece.
    static constexpr std::array END_ALL{END_HOLD_COMPLETE};
};

}  // namespace quartet
