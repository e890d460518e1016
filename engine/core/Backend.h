#pragma once
// The one contract between the engine and a backend that shows the game to a player. A backend
// owns the platform's frame loop; each turn of it takes the platform's waiting events into the
// engine and, unless the game has asked to quit, runs one frame the same way everywhere (frame()):
// the devices looked after, one engine frame of the wall-clock time that passed, the drawn frame
// shown. What each backend provides:
//
//                desktop (backends/sdl)                  browser (backends/web)
//   frame loop   a `while`, paced to the target rate     the browser's animation-frame callback,
//                or by a display that keeps it           gated to the target rate
//   screen       a window; the board 9:16, bars beside   a canvas filling the page at the device's
//                or above it                             pixel ratio; the board as on the desktop
//   platform     Desktop: a keyboard, Escape as back,    Browser: a keyboard on a computer's page
//                a quit                                  (or once a key is pressed), vibration on a
//                                                        phone's; no quit: a back the game passes
//                                                        on goes back in the history
//   input        touches, mouse, keys; Escape is back    the same; the page's back is the back key
//   focus        the window's focus                      the page's focus and visibility
//   sound        SDL's audio thread pulls the mixer      SDL pulls it on the main thread, once a
//                                                        first touch or click lets the page sound
//   saving       the data folder's files                 the same files, kept in IndexedDB after
//                                                        every change and when the page is hidden
#include "engine/core/Engine.h"

namespace quartet::engine {

class Backend {
public:
    /// A backend that runs the engine's frames.
    explicit Backend(Engine& engine) : engine_(engine) {}
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    /// Runs frames the way the platform lets a program run them, until the game ends.
    virtual void run() = 0;

protected:
    /// Takes the platform's waiting events into the engine: touches, keys, focus, quit.
    virtual void takeEvents() = 0;
    /// Looks after the devices before a frame (the sound device); wallSeconds is how long the frame lasts.
    virtual void followDevices(double wallSeconds) = 0;
    /// Shows the frame drawn in the engine's drawing step.
    virtual void present() = 0;

    /// One frame that lasted wallSeconds: the devices looked after, the engine's frame, the drawn frame shown.
    void frame(double wallSeconds);

    Engine& engine_;
};

}  // namespace quartet::engine
