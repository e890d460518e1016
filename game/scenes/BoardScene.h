#pragma once
// Builds the board scene "Game" in code. Every scene-set value of the board lives here, named.
//
// Layout: a tile's origin is its bottom-left corner; lanes are 1.346 wide with origins at
// XPosition; tiles and long-tile pieces are 2.4 tall. The camera holder starts at (0, 0, 0) and
// climbs; the camera sits in it so that y = 0 of the holder lies near the bottom of the screen,
// the hit line HIT_LINE_Y above it, and the tall miss trigger hangs from the holder just below
// the visible board.
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/render/Color.h"
#include "game/layouts/TileLayout.h"

namespace quartet {

class BoardScene {
public:
    static constexpr const char* NAME = "Game";

    static constexpr float LANE_WIDTH = 1.346f;
    static constexpr float TILE_HEIGHT = TileLayout::HEIGHT;
    static constexpr float LANE_X[4] = {-2.692f, -1.346f, 0.0f, 1.346f};
    static constexpr float VIEW_HALF_WIDTH = 2.7f;   // keeps the 5.384-wide board visible
    static constexpr float VIEW_HALF_HEIGHT = 4.8f;  // on a 9:16 screen
    static constexpr float CAMERA_OFFSET_Y = 3.0f;   // the holder's y = 0 sits 1.8 above the screen's bottom
    static constexpr float CAMERA_DISTANCE = -10.0f;
    static constexpr float MISS_LINE_Y = CAMERA_OFFSET_Y - VIEW_HALF_HEIGHT - 0.05f;  // top of the miss trigger
    static constexpr float MISS_TRIGGER_HEIGHT = 12.0f;  // taller than any frame's climb
    static constexpr float LONG_HEAD_SCALE = 0.29f;
    static constexpr float STANDALONE_SPEED = 6.0f;
    static constexpr int STANDALONE_TILES = 25;
    // A tile's origin meets the holder's y = 0 as its note sounds (a chart's time is its note's
    // onset times the speed), so a finger this far above y = 0 at the onset lands in the middle of
    // the Perfect band (1.0 to 1.85 above the origin). The drawn hit line and the lane keys both sit here.
    static constexpr float HIT_LINE_Y = 1.425f;
    static constexpr float START_TILE_Y = HIT_LINE_Y - TILE_HEIGHT / 2;  // the hit line crosses the start tile, so its lane key starts the run

    /// Registers the board scene's builder under NAME.
    static void registerIn(engine::SceneManager& scenes);
    /// Builds the board scene's objects (the builder itself).
    static void build(engine::Scene& scene);
};

}  // namespace quartet
