#pragma once
// Makes the interface scale by width on wide screens and by height on tall ones.
#include "engine/core/Component.h"

namespace quartet {

class AutoCanvasScaler : public engine::Component {
public:
    float minMatch = 1.5f;  // screen height over width at which the interface follows the width
    float maxMatch = 2.0f;  // ... and at which it follows the height

    void awake() override;
    void update() override;

private:
    void apply();
};

}  // namespace quartet
