#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "backends/sdl/DesktopLoop.h"
#include "backends/sdl/InputMapper.h"
#include "backends/sdl/LaneKeys.h"
#include "backends/sdl/OffscreenBoard.h"
#include "game/board/GameButton.h"

using namespace quartet;
using engine::TouchPhase;
using engine::Vec2;
using quartet::testing::OffscreenBoard;

namespace {

// The board's lane keys on the line a tile's height above the miss line.
sdl::LaneLayout boardLanes() {
    sdl::LaneLayout layout;
    for (float x : BoardScene::LANE_X) layout.centreX.push_back(x + BoardScene::LANE_WIDTH / 2);
    layout.lineBelowCamera = BoardScene::CAMERA_OFFSET_Y - (BoardScene::MISS_LINE_Y + BoardScene::TILE_HEIGHT);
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

}  // namespace

TEST_F(DesktopInput, LaneKeysAreFingersInTheirLanesOnTheKeyLine) {
    driver.run(BoardScene::STANDALONE_TILES);
    startRun();
    driver.run(30);  // the board has climbed: the line moves with the camera, not with the board
    const SDL_Keycode keys[4] = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};
    const float lineY = camera().transform().position().y - boardLanes().lineBelowCamera;
    for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(lane);
        const Vec2 expected = screenOf(Vec2{BoardScene::LANE_X[lane] + BoardScene::LANE_WIDTH / 2, camera().transform().position().y - boardLanes().lineBelowCamera});
        key(SDL_KEYDOWN, keys[lane]);
        frame();
        ASSERT_EQ(engine.input().touchCount(), 1);
        const engine::Touch down = engine.input().getTouch(0);
        EXPECT_EQ(down.phase, TouchPhase::Began);
        EXPECT_GE(down.fingerId, 1);
        EXPECT_NEAR(down.position.x, expected.x, 0.5f);
        EXPECT_NEAR(down.position.y, expected.y, 0.5f);
        frame();
        EXPECT_EQ(engine.input().getTouch(0).phase, TouchPhase::Stationary) << "a held key is a finger held still";
        key(SDL_KEYUP, keys[lane]);
        frame();
        ASSERT_EQ(engine.input().touchCount(), 1);
        EXPECT_EQ(engine.input().getTouch(0).phase, TouchPhase::Ended);
        EXPECT_EQ(engine.input().getTouch(0).fingerId, down.fingerId);
        EXPECT_NEAR(engine.input().getTouch(0).position.y, down.position.y, 0.01f) << "it comes up where it went down";
    }
    // A tile's height above the miss line, so a whole tile passes it before it can be missed.
    EXPECT_NEAR(lineY - (holderY() + BoardScene::MISS_LINE_Y), BoardScene::TILE_HEIGHT, 1e-3f);
}

TEST_F(DesktopInput, KeysBoundFromASettingReplaceTheDefaults) {
    input = std::make_unique<sdl::InputMapper>(engine, *window, boardLanes(), sdl::LaneKeys::parse("asdf", 4).value());
    key(SDL_KEYDOWN, SDLK_j);
    frame();
    EXPECT_EQ(engine.input().touchCount(), 0) << "J is no lane key any more";
    EXPECT_TRUE(engine.input().getKeyDown(engine::Key::J)) << "but still a key";
    key(SDL_KEYDOWN, SDLK_f);
    frame();
    ASSERT_EQ(engine.input().touchCount(), 1);
    const Vec2 lastLane = screenOf(Vec2{BoardScene::LANE_X[3] + BoardScene::LANE_WIDTH / 2, 0});
    EXPECT_NEAR(engine.input().getTouch(0).position.x, lastLane.x, 0.5f);
}

TEST_F(DesktopInput, MouseIsFingerZeroAndTouchesGetSmallNumbers) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 42, 0.75f, 0.25f);
    frame();
    ASSERT_EQ(engine.input().touchCount(), 3);
    ASSERT_TRUE(touch(0));
    EXPECT_EQ(touch(0)->position.x, 100);
    EXPECT_EQ(touch(0)->position.y, 960 - 200) << "screen positions count from the bottom";
    ASSERT_TRUE(touch(1) && touch(2));
    EXPECT_NEAR(touch(1)->position.x, 135, 0.01f);
    EXPECT_NEAR(touch(1)->position.y, 480, 0.01f);
    EXPECT_NEAR(touch(2)->position.y, 720, 0.01f);

    mouse(SDL_MOUSEMOTION, 120, 220);
    finger(SDL_FINGERUP, 987654321, 0.25f, 0.5f);
    frame();
    EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(touch(0)->position.y, 960 - 220);
    EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 120, 220);
    frame();
    EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
    ASSERT_TRUE(touch(1)) << "a lifted finger's number is free again";
    EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
}

TEST_F(DesktopInput, LosingFocusPausesTheRunAndCancelsHeldFingers) {
    driver.run(BoardScene::STANDALONE_TILES);
    startRun();
    key(SDL_KEYDOWN, SDLK_d);
    frame();
    ASSERT_EQ(engine.input().touchCount(), 1);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    EXPECT_TRUE(generator().gamePaused);
    EXPECT_TRUE(shown(GameButton::instance->pausePanel));
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().getTouch(0).phase, TouchPhase::Canceled);
    key(SDL_KEYUP, SDLK_d);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frame();
    EXPECT_EQ(engine.input().touchCount(), 0) << "the key's late release lifts nothing";
    EXPECT_TRUE(generator().gamePaused) << "coming back shows the pause panel; the player resumes";
}

TEST_F(DesktopInput, EscapeIsTheBackKeyAndClosingTheWindowQuits) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(engine.input().getKeyDown(engine::Key::Back));
    key(SDL_KEYUP, SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(engine.input().getKeyUp(engine::Key::Back));
    EXPECT_FALSE(engine.application().quitRequested());
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    const auto frames = engine.time().frameCount();
    sdl::DesktopLoop(engine, *window, *renderer, *input).run();
    EXPECT_TRUE(engine.application().quitRequested());
    EXPECT_EQ(engine.time().frameCount(), frames) << "the loop ends before another frame";
}

TEST_F(DesktopInput, TheLoopRunsUntilTheGameQuits) {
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

TEST_F(DesktopInput, BoardKeepsItsShapeInAnyWindow) {
    struct Case {
        int w, h;
        sdl::PixelRect board;
    };
    const Case cases[] = {{540, 960, {0, 0, 540, 960}}, {1000, 960, {230, 0, 540, 960}}, {540, 1200, {0, 120, 540, 960}},
                          {360, 360, {78, 0, 203, 360}}};
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window->id());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_SetWindowSize(sdlWindow, c.w, c.h);
        window->refreshLayout();
        const sdl::PixelRect b = window->board();
        EXPECT_EQ(b.x, c.board.x);
        EXPECT_EQ(b.y, c.board.y);
        EXPECT_EQ(b.w, c.board.w);
        EXPECT_EQ(b.h, c.board.h);
        EXPECT_EQ(engine.screen().width(), c.board.w);
        EXPECT_EQ(engine.screen().height(), c.board.h);
        const Vec2 corner = window->windowToScreen(static_cast<float>(c.board.x), static_cast<float>(c.board.y));
        EXPECT_NEAR(corner.x, 0, 1e-3f);
        EXPECT_NEAR(corner.y, static_cast<float>(c.board.h), 1e-3f) << "the board's top-left corner";
        EXPECT_FALSE(window->onBoard(window->windowToScreen(static_cast<float>(c.board.x) - 1, 10)));
    }
}

TEST(LaneKeys, OneLetterOrDigitPerLaneEachOnce) {
    struct Case {
        const char* keys;
        const char* parsed;  // nullptr: an error containing `error`
        const char* error;
    };
    const Case cases[] = {
        {"DFJK", "DFJK", nullptr},  {"dfjk", "DFJK", nullptr},     {"1290", "1290", nullptr},
        {"DFJ", nullptr, "4 in all"}, {"DFJKL", nullptr, "4 in all"}, {"DFJJ", nullptr, "J is given for two lanes"},
        {"DF-K", nullptr, "key 3 is not a letter or a digit"}, {"", nullptr, "one key per lane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto parsed = sdl::LaneKeys::parse(c.keys, 4);
        if (c.parsed) {
            ASSERT_TRUE(parsed.ok());
            EXPECT_EQ(parsed->keys(), c.parsed);
        } else {
            ASSERT_FALSE(parsed.ok());
            EXPECT_NE(parsed.error().message.find(c.error), std::string::npos) << parsed.error().message;
            EXPECT_NE(parsed.error().message.find(std::string("\"") + c.keys + "\""), std::string::npos) << "names what was given";
        }
    }
    const auto keys = sdl::LaneKeys::parse("DFJK", 4).value();
    EXPECT_EQ(keys.laneOf('j'), 2);
    EXPECT_EQ(keys.laneOf('x'), -1);
}
