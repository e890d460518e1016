/*
 * Keeps a box's world bounds cached and enlisted with Physics2D for as long as the collider lives.
 * Setters only mark the cache as old; worldBounds recomputes it when next asked, also after a
 * transform changed.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"

namespace quartet::engine {

// physics_ is declared before id_, so it is bound by the time add hands out the id.
BoxCollider2D::BoxCollider2D() : physics_(Engine::current().physics()), id_(physics_.add(*this)) {}

BoxCollider2D::~BoxCollider2D() { physics_.remove(*this); }

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    reshaped();
}

void BoxCollider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    reshaped();
}

void BoxCollider2D::reshaped() {
    boundsAt_ = 0;
    physics_.reshaped();
}

Bounds BoxCollider2D::worldBounds() const {
    if (boundsStale()) {
        bounds_ = computeWorldBounds();
        boundsAt_ = Transform::clock();
        // The new number tells misfiled that the rows still hold the earlier box.
        ++boundsVersion_;
    }
    return bounds_;
}

Bounds BoxCollider2D::computeWorldBounds() const {
    const Transform& t = transform();
    const Vec2 half = size_ * 0.5f;
    // Unrotated chains (every tile) need only the centre and the scale, not four corners.
    if (t.rotation() == 0) {
        const Vec3 centre = t.transformPoint({offset_.x, offset_.y, 0});
        const Vec3 scale = t.lossyScale();
        return Bounds{centre.xy(), {std::fabs(half.x * scale.x), std::fabs(half.y * scale.y)}};
    }
    // A rotated box gets the axis-aligned box around its corners: a 2 by 2 square turned 45
    // degrees has extents of about 1.41.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            const Vec3 p = t.transformPoint({offset_.x + sx * half.x, offset_.y + sy * half.y, 0});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool BoxCollider2D::takesPart() const { return isActiveAndEnabled() && !gameObject().isDestroyed(); }

}  // namespace quartet::engine
