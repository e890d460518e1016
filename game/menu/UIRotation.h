#pragma once
// Turns its interface element in world space while switched on, keeping its own angle.
#include "engine/core/Component.h"

namespace quartet {

class UIRotation : public engine::Component {
public:
    bool canRotate = false;
    float rotationSpeed = 0;      // degrees per second
    float rotationDirection = 1;  // 1 or -1
    float rotateAngle = 0;        // accumulated degrees

    void update() override;
};

}  // namespace quartet
