#pragma once
// The desktop's frame loop: events in, the sound device watched, one engine frame of the
// wall-clock time that passed, the drawn frame shown, then a wait for the next frame at the game's
// target rate (60 when it sets none), since hold points are paid per frame and must not grow on a
// fast display. When presenting already waits for a display that is not faster than the target,
// that wait paces the loop, unless frames keep coming quicker than the rate all the same.
#include "backends/sdl/WindowBackend.h"

namespace quartet::sdl {

class DesktopLoop : public WindowBackend {
public:
    /// The rate frames run at when the game asks for none.
    static constexpr int DEFAULT_FRAME_RATE = 60;

    /// Runs the engine in the window, drawn by the renderer and fed by the input mapper; the sound
    /// device, when given, is watched before every frame.
    DesktopLoop(engine::Engine& engine, Window& window, Renderer& renderer, InputMapper& input, AudioConnection* audio = nullptr)
        : WindowBackend(engine, window, renderer, input, audio) {}

    /// Runs frames until the window closes or the game asks to quit.
    void run() override;
    /// The frame rate the loop aims for now.
    int targetFrameRate() const;

private:
    bool displayPaces(int framesPerSecond) const;
};

}  // namespace quartet::sdl
