#pragma once
// An orthographic camera looking along +z. Its transform's world position is the centre of the
// view; rotation and scale are not used (the view is never turned, though it may be stretched
// upright by verticalScale). It fills the whole screen, whose pixels have the origin at the bottom
// left; viewport points run from 0 to 1 across it. A point's z is its distance in front of the
// camera in screen and viewport space.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Color.h"

namespace quartet::engine {

class Camera : public Component {
public:
    /// Enlists in the cameras of the engine it is made in.
    Camera();

    /// Half the visible height, in world units, before the view's upright stretch.
    float orthographicSize = 5;
    /// How many times taller a world unit shows than it is wide: the visible height is
    /// 2 × orthographicSize ÷ verticalScale. Values of 0 or less count as 1.
    float verticalScale = 1;
    /// What the camera clears the screen to before drawing.
    Color backgroundColor = Color::BLACK;
    /// Cameras draw in increasing depth, so a higher depth draws on top.
    float depth = 0;

    /// The upright stretch in use: verticalScale, or 1 where that is 0 or less.
    float verticalStretch() const { return verticalScale > 0 ? verticalScale : 1; }
    /// The first active camera tagged "MainCamera", in creation order, or nullptr.
    static Camera* main();

    /// Width over height of the screen.
    float aspect() const;
    /// The world area the camera shows.
    Bounds visibleBounds() const;

    /// Screen pixels to viewport fractions; z passes through.
    Vec3 screenToViewportPoint(Vec3 screen) const;
    /// Viewport fractions to screen pixels; z passes through.
    Vec3 viewportToScreenPoint(Vec3 viewport) const;
    /// A viewport point to the world; z is the distance in front of the camera.
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    /// A world point to the viewport; z becomes the distance in front of the camera.
    Vec3 worldToViewportPoint(Vec3 world) const;
    /// A screen point to the world; z is the distance in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    /// A world point to screen pixels; z becomes the distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;

private:
    Registry<Camera>::Entry entry_;
};

}  // namespace quartet::engine
