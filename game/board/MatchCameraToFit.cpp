#include "game/board/MatchCameraToFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace quartet {

namespace {
float distance(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
}  // namespace

void MatchCameraToFit::awake() { MatchCamera(); }

void MatchCameraToFit::MatchCamera() {
    engine::Camera* camera = getComponent<engine::Camera>();
    if (!camera) return;
    camera->orthographicSize = orthoSize;
    const engine::Vec3 origin = camera->viewportToWorldPoint({0, 0, 0});
    // The view's upright stretch (the scroll speed) changes what a unit looks like, not the area to fit.
    const float h = distance(origin, camera->viewportToWorldPoint({0, 1, 0})) * camera->verticalStretch();
    const float w = distance(origin, camera->viewportToWorldPoint({1, 0, 0}));
    // A view of size 0 has no width to measure; its shape is still the screen's.
    const engine::Screen& screen = engine::engine().screen();
    const float heightOverWidth = w > 0 ? h / w : static_cast<float>(screen.height()) / static_cast<float>(screen.width());
    camera->orthographicSize = std::max(Height, heightOverWidth * Width);
}

}  // namespace quartet
