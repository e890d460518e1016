#pragma once
// Repeats a button's step while a pointer holds it down: after a short delay, then steadily, so a
// setting with a wide range is crossed in a few seconds instead of dozens of clicks. A press let go
// before the first repeat is the button's ordinary click; the lift that ends a run of repeats is not
// one more step.
#include <functional>

#include "engine/core/Component.h"

namespace quartet {

class HoldRepeat : public engine::Component {
public:
    static constexpr float DELAY_SECONDS = 0.4f;
    static constexpr float INTERVAL_SECONDS = 0.05f;

    std::function<void()> step;  // scene: what one click does

    void update() override;
    /// For the button's click: runs the step unless the lift ends a run of repeats.
    void click();

private:
    float held_ = 0;
    float next_ = DELAY_SECONDS;
    bool repeated_ = false;
};

}  // namespace quartet
