/*
 * Converts points between screen pixels, viewport fractions and the world for an orthographic
 * view. The viewport is the middle step: both conversions between screen and world chain through
 * it. The two between viewport and world take their rectangle afresh from visibleBounds(), so a
 * changed position, size or screen shape counts at the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace quartet::engine {

namespace {
Vec2 screenSize() {
    const Screen& s = Engine::current().screen();
    return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}
}  // namespace

Camera::Camera() : entry_(Engine::current().cameras(), *this) {}

Camera* Camera::main() {
    for (Camera* c : Engine::current().cameras().all())
        if (c->isActiveAndEnabled() && !c->gameObject().isDestroyed() && c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::aspect() const { return Engine::current().screen().aspect(); }

Bounds Camera::visibleBounds() const {
    // Extents are half sizes. With orthographicSize 5, an aspect of 2 and a stretch of 2 they are
    // 10 and 2.5, a view 20 wide and 5 high: the stretch shortens the height and leaves the width
    // alone.
    return Bounds{transform().position().xy(), {orthographicSize * aspect(), orthographicSize / verticalStretch()}};
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
    const Vec2 size = screenSize();
    return {screen.x / size.x, screen.y / size.y, screen.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 viewport) const {
    const Vec2 size = screenSize();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    const Bounds view = visibleBounds();
    const Vec2 min = view.min();
    return {min.x + viewport.x * 2 * view.extents.x, min.y + viewport.y * 2 * view.extents.y, transform().position().z + viewport.z};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Bounds view = visibleBounds();
    const Vec2 min = view.min();
    return {(world.x - min.x) / (2 * view.extents.x), (world.y - min.y) / (2 * view.extents.y), world.z - transform().position().z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

}  // namespace quartet::engine
