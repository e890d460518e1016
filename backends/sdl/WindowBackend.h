#pragma once
// What the desktop and the browser share of the engine's backend contract: both show the game in
// an SDL window (the browser's is its canvas), draw it with the renderer, take SDL's events through
// the input mapper and keep a sound device through the audio connection. They differ only in how
// frames are run, which each loop supplies.
#include "backends/sdl/AudioConnection.h"
#include "backends/sdl/InputMapper.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "engine/core/Backend.h"

namespace quartet::sdl {

class WindowBackend : public engine::Backend {
public:
    /// The engine shown in the window, drawn by the renderer and fed by the input mapper; the sound
    /// device, when given, is looked after before every frame.
    WindowBackend(engine::Engine& engine, Window& window, Renderer& renderer, InputMapper& input, AudioConnection* audio)
        : engine::Backend(engine), window_(window), renderer_(renderer), input_(input), audio_(audio) {}

protected:
    void takeEvents() override { input_.pump(); }
    void followDevices(double wallSeconds) override {
        if (audio_) audio_->update(wallSeconds);
    }
    void present() override { renderer_.present(); }

    Window& window_;
    Renderer& renderer_;
    InputMapper& input_;
    AudioConnection* audio_;
};

}  // namespace quartet::sdl
