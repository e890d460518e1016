#pragma once
// Writes the frame rate into a text every frame, smoothed so the figure can be read.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace quartet {

class FpsCounter : public engine::Component {
public:
    engine::ComponentRef<engine::Text> readout;

    void update() override;

private:
    float smoothed_ = 0;
};

}  // namespace quartet
