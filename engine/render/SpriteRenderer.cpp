/*
 * Computes a sprite's world box by sending its four corners through the transform and keeping the
 * extremes, so a turned sprite is still covered.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace quartet::engine {

SpriteRenderer::SpriteRenderer() : entry_(Engine::current().spriteRenderers(), *this) {}

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    if (!sprite) return Bounds{t.position().xy(), {0, 0}};
    const Vec2 size = sprite->size;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (float fx : {0.0f, 1.0f}) {
        for (float fy : {0.0f, 1.0f}) {
            // A sprite 2 wide with pivot 0.5 has local corners at x -1 and 1.
            const Vec3 p = t.transformPoint({(fx - sprite->pivot.x) * size.x, (fy - sprite->pivot.y) * size.y, 0});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace quartet::engine
