#include "engine/ui/Canvas.h"

#include <algorithm>

namespace quartet::engine {

namespace {
// Filled by constructors and emptied by destructors, so it holds only the current engine's canvases.
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() { registry().push_back(this); }

Canvas::~Canvas() { std::erase(registry(), this); }

const std::vector<Canvas*>& Canvas::all() { return registry(); }

bool Canvas::isOverlay() const { return renderMode == RenderMode::ScreenSpaceOverlay || !worldCamera; }

bool Canvas::isDrawn() const {
    if (!isActiveAndEnabled() || gameObject().isDestroyed()) return false;
    if (isOverlay()) return true;
    const Camera* camera = worldCamera.get();
    return camera->isActiveAndEnabled() && !camera->gameObject().isDestroyed();
}

}  // namespace quartet::engine
