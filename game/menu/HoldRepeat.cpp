#include "game/menu/HoldRepeat.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace quartet {

void HoldRepeat::update() {
    const auto* button = gameObject().getComponent<engine::Button>();
    if (!button || !button->isPressed()) {
        held_ = 0;
        next_ = DELAY_SECONDS;
        return;
    }
    // A new press: a run of repeats that ended off the button (no click came) is over.
    if (held_ == 0) repeated_ = false;
    // Unscaled: the menu's panels stay usable while the board's time is stopped under them.
    held_ += engine::engine().time().unscaledDeltaTime();
    for (; held_ >= next_; next_ += INTERVAL_SECONDS) {
        repeated_ = true;
        if (step) step();
    }
}

void HoldRepeat::click() {
    if (repeated_) {
        repeated_ = false;
        return;
    }
    if (step) step();
}

}  // namespace quartet
