#pragma once
// A named picture. The drawing code draws it from its name (art is drawn by code), so a sprite
// carries only what placing it needs. Renderers share one through std::shared_ptr<const Sprite>.
#include <string>

#include "engine/core/Math.h"

namespace quartet::engine {

struct Sprite {
    /// What the drawing code draws.
    std::string name;
    /// Size in world units at scale 1.
    Vec2 size{1, 1};
    /// The point placed at the transform's position, as a fraction of the size (0,0 is the bottom left).
    Vec2 pivot{0.5f, 0.5f};
};

}  // namespace quartet::engine
