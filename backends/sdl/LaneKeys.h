#pragma once
// The keyboard's lanes: a lane's key (the engine's input holds the bindings) is pressed as a finger
// that goes down and comes up in its lane on a fixed line near the bottom of the board. The layout
// says where that is, relative to the main camera, so the line stays put on the screen while the
// board climbs.
#include <vector>

#include "engine/input/LaneKeys.h"

namespace quartet::sdl {

using engine::LaneKeys;

/// Where lane keys touch the board, in world units.
struct LaneLayout {
    /// The x of each lane's centre.
    std::vector<float> centreX;
    /// How far below the main camera's centre the key line lies, at the camera's vertical scale of 1
    /// (a stretched view keeps the line where it shows on the screen).
    float lineBelowCamera = 0;
};

}  // namespace quartet::sdl
