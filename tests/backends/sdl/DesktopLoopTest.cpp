#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "backends/sdl/DesktopInput.h"
#include "backends/sdl/DesktopLoop.h"

using namespace quartet;
using quartet::testing::DesktopInput;

namespace {
using DesktopLoop = DesktopInput;
}  // namespace

TEST_F(DesktopLoop, ClosingTheWindowEndsTheLoopBeforeAnotherFrame) {
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    const auto frames = engine.time().frameCount();
    sdl::DesktopLoop(engine, *window, *renderer, *input).run();
    EXPECT_TRUE(engine.application().quitRequested());
    EXPECT_EQ(engine.time().frameCount(), frames);
}

TEST_F(DesktopLoop, RunsUntilTheGameQuits) {
    struct QuitAfter : engine::Component {
        int frames = 3;
        void update() override {
            if (--frames == 0) engine::engine().application().quit();
        }
    };
    engine.createObject("Quitter").addComponent<QuitAfter>();
    const auto before = engine.time().frameCount();
    sdl::DesktopLoop loop(engine, *window, *renderer, *input);
    EXPECT_EQ(loop.targetFrameRate(), 60) << "the rate when the game sets none";
    loop.run();
    EXPECT_EQ(engine.time().frameCount(), before + 3);
    EXPECT_GT(engine.time().unscaledDeltaTime(), 0) << "frames last the wall-clock time that passed";
}

