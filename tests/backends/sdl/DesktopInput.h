#pragma once
// The board drawn offscreen with the desktop's input mapper feeding it: tests push real SDL events
// into SDL's queue and let the mapper take them before each frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "backends/sdl/InputMapper.h"
#include "backends/sdl/LaneLayout.h"
#include "backends/sdl/OffscreenBoard.h"

namespace quartet::testing {

/// The board's lane keys on its hit line, as the program lays them out.
inline sdl::LaneLayout boardLanes() {
    sdl::LaneLayout layout;
    for (float x : BoardScene::LANE_X) layout.centreX.push_back(x + BoardScene::LANE_WIDTH / 2);
    layout.lineBelowCamera = BoardScene::CAMERA_OFFSET_Y - BoardScene::HIT_LINE_Y;
    return layout;
}

struct DesktopInput : OffscreenBoard {
    std::unique_ptr<sdl::InputMapper> input;

    void SetUp() override {
        OffscreenBoard::SetUp();
        if (IsSkipped()) return;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        input = std::make_unique<sdl::InputMapper>(engine, *window, boardLanes(), sdl::LaneKeys::parse("DFJK", 4).value());
    }
    void TearDown() override {
        input.reset();
        OffscreenBoard::TearDown();
    }

    /// Takes the queued events and runs one frame.
    void frame() {
        input->pump();
        driver.step();
    }
    void push(SDL_Event e) { SDL_PushEvent(&e); }
    void key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window->id();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        push(e);
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window->id();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = window->id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = window->id();
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->id();
        e.window.event = what;
        push(e);
    }
    std::optional<engine::Touch> touch(int finger) {
        for (const engine::Touch& t : engine.input().touches())
            if (t.fingerId == finger) return t;
        return std::nullopt;
    }
};

}  // namespace quartet::testing
