/*
 * Decides whether a canvas is shown and which of two lies on top; pointer casts and the keyboard's
 * choice of panel both rest on these answers.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace quartet::engine {

Canvas::Canvas() : entry_(Engine::current().canvases(), *this) {}

bool Canvas::isOverlay() const { return renderMode == RenderMode::ScreenSpaceOverlay || !worldCamera; }

bool Canvas::isDrawn() const {
    if (!isActiveAndEnabled() || gameObject().isDestroyed()) return false;
    if (isOverlay()) return true;
    const Camera* camera = worldCamera.get();
    return camera->isActiveAndEnabled() && !camera->gameObject().isDestroyed();
}

bool Canvas::drawnOver(const Canvas& other) const {
    if (isOverlay() != other.isOverlay()) return isOverlay();
    if (!isOverlay()) {
        // Neither canvas is an overlay here, so isOverlay() has already established that both
        // cameras exist.
        const float depth = worldCamera->depth, otherDepth = other.worldCamera->depth;
        if (depth != otherDepth) return depth > otherDepth;
    }
    return sortingOrder > other.sortingOrder;
}

}  // namespace quartet::engine
