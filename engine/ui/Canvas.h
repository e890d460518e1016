#pragma once
// The root of an interface. An overlay canvas is drawn over everything; a camera canvas is drawn
// by its camera (and not at all while that camera is hidden). Among canvases, a higher sorting
// order is drawn on top; camera canvases of a deeper camera are drawn over those of a shallower one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"

namespace quartet::engine {

class Canvas : public Component {
public:
    /// How the canvas reaches the screen.
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    /// Enlists in the canvases of the engine it is made in.
    Canvas();

    /// Overlay, or drawn by the world camera.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The camera that draws a camera canvas; without one the canvas is drawn as an overlay.
    ComponentRef<Camera> worldCamera;
    /// Order among canvases; higher is on top.
    int sortingOrder = 0;
    /// Screen pixels per canvas unit; the canvas scaler sets it.
    float scaleFactor = 1;

    /// True when drawn as an overlay: overlay mode, or camera mode with no camera (unset or destroyed).
    bool isOverlay() const;
    /// True when drawn: active and enabled and, when drawn by a camera, that camera is active and enabled.
    bool isDrawn() const;
    /// True when this canvas is drawn over another: overlays over camera canvases, then the deeper
    /// camera's, then the higher sorting order; false between equals.
    bool drawnOver(const Canvas& other) const;

private:
    Registry<Canvas>::Entry entry_;
};

}  // namespace quartet::engine
