#pragma once
// A panel the keyboard works in. While it is the topmost shown one (its canvas drawn over the
// others', and within a canvas the later in the hierarchy), the event system keeps a focus on one
// of its shown buttons: the default when the panel comes to the top, the arrows move it to the
// nearest button that way, Tab and Shift+Tab step through them in reading order, and Return presses
// the focused one. A panel that reads Left and Right itself (a scrubber) leaves the focus to Up,
// Down and Tab.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

namespace quartet::engine {

class FocusScope : public Component {
public:
    /// Enlists in the keyboard's panels of the engine it is made in.
    FocusScope();

    /// The button the focus starts on; the first in reading order when unset or not shown.
    ComponentRef<Button> defaultButton;
    /// False while the panel reads the keys itself (waiting for a key to bind): the focus stays put.
    bool navigates = true;
    /// True when Left and Right belong to the panel (it moves a value with them): they move no focus.
    bool takesLeftAndRight = false;

private:
    Registry<FocusScope>::Entry entry_;
};

}  // namespace quartet::engine
