#pragma once
// A pressable element: the event system presses it when a pointer goes down on it (or on a
// graphic below it in the hierarchy) and clicks it when that pointer is lifted over it again.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"

namespace quartet::engine {

class Button : public Component {
public:
    /// A button that is not interactable shows no press and ignores clicks.
    bool interactable = true;
    /// Called on each click.
    Event<> onClick;
    /// The box the keyboard's focus ring goes round while the button has the focus; the button's own when unset.
    ComponentRef<RectTransform> focusFrame;

    /// True while a pointer holds the button down (the pressed look).
    bool isPressed() const;
    /// Calls the click listeners, when interactable, active and enabled.
    void click();

    void onDisable() override;

private:
    friend class EventSystem;
    bool pressed_ = false;
};

}  // namespace quartet::engine
