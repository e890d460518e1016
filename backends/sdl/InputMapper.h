#pragma once
// Takes the window system's events into the engine. Touches keep their fingers apart, each named
// by the smallest free number from 1; the left mouse button is finger 0; a lane key is a finger
// that goes down and comes up in its lane on the key line. The mouse pointer's position goes to
// the engine with every mouse event, and the wheel's notches with away from the user as positive,
// a flipped (natural) wheel turned back. A lane's key is a key that types a character or an
// arrow. The arrows, the page keys, Home, End and Tab (Shift+Tab as a key of its own) go to the
// engine as keys, for the keyboard's focus. Escape is the back key; F11 and Alt+Enter switch
// fullscreen; losing or regaining focus, or being hidden and shown again, is reported to the engine (held fingers are cancelled,
// since their lifting would never arrive); closing the window asks the game to quit. While an
// advertisement's card shows, presses go to the card. While the engine asks for text input (a text
// field has the keyboard) SDL's text input is on: typed text goes to the engine, keys play no lane,
// only Backspace and Enter go as keys, and Escape ends the text input.
#include <memory>

#include "backends/sdl/LaneLayout.h"
#include "backends/sdl/Window.h"
#include "engine/core/Engine.h"

namespace quartet::sdl {

class InputMapper {
public:
    /// The mouse's finger.
    static constexpr int MOUSE_FINGER = 0;

    /// Feeds the engine from the window's events; binds the engine input's lane keys to keys, which it reads at each press.
    InputMapper(engine::Engine& engine, Window& window, LaneLayout layout, LaneKeys keys);
    /// Stops taking events.
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    /// Takes every waiting event; call once before each frame.
    void pump();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quartet::sdl
