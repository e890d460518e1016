#pragma once
// The desktop's frame loop: events in, the sound device watched, one engine frame of the
// wall-clock time that passed, the drawn frame shown, then a wait for the next frame at the game's
// target rate (60 when it sets none), since hold points are paid per frame and must not grow on a
// fast display. When presenting already waits for a display that is not faster than the target,
// that wait paces the loop, unless frames keep coming quicker than the rate all the same.
#include "backends/sdl/AudioConnection.h"
#include "backends/sdl/InputMapper.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "engine/core/Engine.h"

namespace quartet::sdl {

class DesktopLoop {
public:
    /// The rate frames run at when the game asks for none.
    static constexpr int DEFAULT_FRAME_RATE = 60;

    /// Runs the engine in the window, drawn by the renderer and fed by the input mapper; the sound
    /// device, when given, is watched before every frame.
    DesktopLoop(engine::Engine& engine, Window& window, Renderer& renderer, InputMapper& input, AudioConnection* audio = nullptr)
        : engine_(engine), window_(window), renderer_(renderer), input_(input), audio_(audio) {}

    /// Runs frames until the window closes or the game asks to quit.
    void run();
    /// The frame rate the loop aims for now.
    int targetFrameRate() const;

private:
    bool displayPaces(int framesPerSecond) const;

    engine::Engine& engine_;
    Window& window_;
    Renderer& renderer_;
    InputMapper& input_;
    AudioConnection* audio_;
};

}  // namespace quartet::sdl
