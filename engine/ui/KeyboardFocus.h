#pragma once
// The keyboard's focus, kept by the event system: one button that Return presses, with a ring the
// backend draws round it while the focus is visible. The focus is visible from a frame in which a
// key is pressed until a frame in which a finger goes down without one, so a player of the mouse or
// of touches never sees it. Under the topmost shown FocusScope the focus moves among that panel's
// buttons (see FocusScope.h); with no panel open the game may set it (a list's focused row) and
// Return presses it all the same. Keys that went to a text field move and press nothing.
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/RectTransform.h"

namespace quartet::engine {

class KeyboardFocus {
public:
    /// The focused button, or nullptr.
    Button* focused() const;
    /// Puts the focus on a button (nullptr: none); under a panel, the panel's next frame takes it back
    /// to one of its own buttons.
    void focus(Button* button) { focused_ = button; }
    /// The box the ring goes round now, or nullptr while there is no focus or it is not visible.
    const RectTransform* ring() const;
    /// True while the focus is drawn.
    bool visible() const { return visible_; }
    /// The topmost shown panel the keyboard works in, or nullptr.
    static FocusScope* topmostScope();
    /// A panel's shown buttons that can be pressed, in reading order: top to bottom, left to right
    /// along a line.
    static std::vector<Button*> buttonsOf(const FocusScope& scope) { return buttonsIn(scope.gameObject()); }
    /// The shown buttons that can be pressed at or below an object, in reading order.
    static std::vector<Button*> buttonsIn(const GameObject& root);
    /// The button an arrow goes to from another: the nearest one ahead in that direction (screen
    /// axes, y up), favouring those in line; none when no button lies that way.
    static Button* nearestToward(const Button& from, Vec2 direction, const std::vector<Button*>& buttons);

    /// Follows this frame's keys: called by the event system after the pointers.
    void update(const Input& input);
    /// Forgets the focus (the event system was switched off).
    void clear();

private:
    void followScope(FocusScope* scope);
    void navigate(const Input& input, const std::vector<Button*>& buttons, bool upAndDownOnly);
    void press();

    ComponentRef<Button> focused_;
    ComponentRef<FocusScope> scope_;
    bool visible_ = false;
};

}  // namespace quartet::engine
