#pragma once
// Sizes its object's orthographic camera so that a given world area stays visible on any screen shape.
#include "engine/core/Component.h"

namespace quartet {

class MatchCameraToFit : public engine::Component {
public:
    float orthoSize = 0;  // scene: the size set before measuring
    float Height = 0;     // scene: smallest half-height of the view, world units
    float Width = 0;      // scene: half-width that must stay visible, world units

    void awake() override;

    /// Sets the camera's size to the larger of Height and Width scaled by the screen's height over width.
    void MatchCamera();
};

}  // namespace quartet
