/*
 * Ties presses and clicks to the button being usable, and forgets a held press on disabling.
 */
#include "engine/ui/Button.h"

namespace quartet::engine {

bool Button::isPressed() const { return pressed_ && interactable && isActiveAndEnabled(); }

void Button::click() {
    if (interactable && isActiveAndEnabled()) onClick.invoke();
}

void Button::onDisable() { pressed_ = false; }

}  // namespace quartet::engine
