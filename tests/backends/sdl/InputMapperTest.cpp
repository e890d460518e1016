/*
 * Feeds SDL events to the desktop input mapper and checks what the engine's input, the window and
 * the board make of them. A test sends key, mouse, finger, wheel or window events, runs a frame so
 * that they take effect, then reads touches, keys or the pause state. Touch phases, key edges,
 * wheel turns and dropped files belong to a single frame, so the order of events and frame() calls
 * is part of each test. Positions go in counted from the window's top and come out counted from
 * the bottom of the board.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "backends/sdl/DesktopInput.h"
#include "game/board/GameButton.h"
#include "game/menu/PlayerSettings.h"

using namespace quartet;
using engine::TouchPhase;
using engine::Vec2;
using quartet::testing::boardLanes;
using quartet::testing::DesktopInput;

// Follows one press per lane through its life: Began in the frame of the key down, Stationary in
// the next, Ended in the frame of the key up, under one finger number.
TEST_F(DesktopInput, LaneKeysAreFingersInTheirLanesOnTheKeyLine) {
    startOnEmptyBoard();  // no tile is missed, so no panel comes over the key line
    driver.run(30);       // the board has climbed: the line moves with the camera, not with the board
    const SDL_Keycode keys[4] = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};
    for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(lane);
        // Worked out again for each lane, because the line hangs at a fixed distance below a
        // camera that moves while frames run.
        const float lineY = camera().transform().position().y - boardLanes().lineBelowCamera;
        const Vec2 expected = screenOf(Vec2{BoardScene::LANE_X[lane] + BoardScene::LANE_WIDTH / 2, lineY});
        key(SDL_KEYDOWN, keys[lane]);
        frame();
        ASSERT_EQ(engine.input().touchCount(), 1);
        const engine::Touch down = engine.input().getTouch(0);
        EXPECT_EQ(down.phase, TouchPhase::Began);
        // Number 0 is the mouse's, so a key's finger must start from 1.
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
    // At least a tile's height above the miss line, so a whole tile passes it before it can be missed.
    const float lineY = camera().transform().position().y - boardLanes().lineBelowCamera;
    EXPECT_GE(lineY - (holderY() + BoardScene::MISS_LINE_Y), BoardScene::TILE_HEIGHT);
}

TEST_F(DesktopInput, ATouchLandsWhereTheFingerIsInAWindowWithBars) {
    // SDL's renderer rewrites a touch's position relative to the drawing area it last used.
    SDL_SetWindowSize(SDL_GetWindowFromID(window->id()), 540, 1200);
    window->refreshLayout();  // the board is 540 x 960, 120 pixels below the window's top
    frame();
    renderer->present();  // as the loops do after every frame
    // SDL gives a finger's place as fractions of the window. A quarter of 1200 is 300 from the
    // window's top, which is 180 below the board's top and so 780 from its bottom. Taken as a
    // quarter of the board it would be 720.
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f);
    frame();
    ASSERT_TRUE(touch(1));
    EXPECT_NEAR(touch(1)->position.x, 270, 0.5f);
    EXPECT_NEAR(touch(1)->position.y, 960 - (300 - 120), 0.5f) << "a quarter down the window, not a quarter down the board";
}

TEST_F(DesktopInput, KeysBoundFromASettingReplaceTheDefaults) {
    // Lane keys are given to the mapper when it is built, so new bindings need a new mapper. F
    // plays the second lane by default and the fourth in "asdf", so the position checked below
    // tells the two bindings apart.
    input = std::make_unique<sdl::InputMapper>(engine, *window, boardLanes(), sdl::LaneKeys::parse("asdf", 4).value());
    key(SDL_KEYDOWN, SDLK_j);
    frame();
    EXPECT_EQ(engine.input().touchCount(), 0) << "J is no lane key any more";
    EXPECT_TRUE(engine.input().getKeyDown(engine::Key::J)) << "but still a key";
    key(SDL_KEYDOWN, SDLK_f);
    frame();
    ASSERT_EQ(engine.input().touchCount(), 1);
    // Just x is compared, so the height given here does not matter.
    const Vec2 lastLane = screenOf(Vec2{BoardScene::LANE_X[3] + BoardScene::LANE_WIDTH / 2, 0});
    EXPECT_NEAR(engine.input().getTouch(0).position.x, lastLane.x, 0.5f);
}

TEST_F(DesktopInput, ArrowsPlayLanesWhenBoundAndAreTheFocusKeysAlways) {
    using engine::LaneKeys;
    // Names in braces are bound in lane order, left to right: Left is lane 0, Down 1, Up 2 and
    // Right 3. That is why Up is expected at LANE_X[2].
    input = std::make_unique<sdl::InputMapper>(engine, *window, boardLanes(), LaneKeys::parse("{Left}{Down}{Up}{Right}", 4).value());
    key(SDL_KEYDOWN, SDLK_UP);
    frame();
    ASSERT_EQ(engine.input().touchCount(), 1) << "the arrow plays its lane";
    const Vec2 third = screenOf(Vec2{BoardScene::LANE_X[2] + BoardScene::LANE_WIDTH / 2, 0});
    EXPECT_NEAR(engine.input().getTouch(0).position.x, third.x, 0.5f);
    EXPECT_TRUE(engine.input().getKeyDown(engine::Key::Up)) << "and is the engine's key as well";
    // An arrow has no character of its own, so the lane keys report it by the one-char code
    // LaneKeys::UP.
    EXPECT_EQ(engine.input().laneKeysDown(), std::string(1, LaneKeys::UP));
    EXPECT_TRUE(engine.input().charactersDown().empty()) << "an arrow types no character";
    key(SDL_KEYUP, SDLK_UP);
    frame();
    EXPECT_EQ(engine.input().getTouch(0).phase, TouchPhase::Ended);
    frame();

    const std::pair<SDL_Keycode, engine::Key> keys[] = {{SDLK_PAGEUP, engine::Key::PageUp},
                                                        {SDLK_PAGEDOWN, engine::Key::PageDown},
                                                        {SDLK_HOME, engine::Key::Home},
                                                        {SDLK_END, engine::Key::End},
                                                        {SDLK_TAB, engine::Key::Tab},
                                                        {SDLK_DELETE, engine::Key::Delete}};
    for (auto [code, expected] : keys) {
        key(SDL_KEYDOWN, code);
        frame();
        EXPECT_TRUE(engine.input().getKeyDown(expected)) << SDL_GetKeyName(code);
        key(SDL_KEYUP, code);
        frame();
    }
    // Tab with Shift is a key of its own. Plain Tab must stay up, or a step back through the focus
    // would count as a step forward too.
    key(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT);
    frame();
    EXPECT_TRUE(engine.input().getKeyDown(engine::Key::ShiftTab));
    EXPECT_FALSE(engine.input().getKeyDown(engine::Key::Tab));
    key(SDL_KEYUP, SDLK_TAB, KMOD_LSHIFT);
    frame();
    EXPECT_TRUE(engine.input().getKeyUp(engine::Key::ShiftTab)) << "released with its Tab";
}

// SDL's finger ids can be any large number, so the mapper hands out small ones in order of
// arrival: 987654321 becomes 1 and 42 becomes 2.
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
    // The window is 540 x 960, so 0.25 across is 135. Halfway down is 480 from either end, and a
    // quarter down is 240 from the top, thus 720 from the bottom.
    EXPECT_NEAR(touch(1)->position.x, 135, 0.01f);
    EXPECT_NEAR(touch(1)->position.y, 480, 0.01f);
    EXPECT_NEAR(touch(2)->position.y, 720, 0.01f);

    mouse(SDL_MOUSEMOTION, 120, 220);
    finger(SDL_FINGERUP, 987654321, 0.25f, 0.5f);
    frame();
    EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(touch(0)->position.y, 960 - 220);
    EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);
    // Pressed after the frame that showed finger 1 as Ended, while finger 2 is still down. The new
    // touch must therefore take 1 and not 3.
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 120, 220);
    frame();
    EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
    ASSERT_TRUE(touch(1)) << "a lifted finger's number is free again";
    EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
}

namespace {

// The window goes away (away) in the middle of a run with a lane key held, then comes back (back).
void expectLeavingPausesTheRun(DesktopInput& t, SDL_WindowEventID away, SDL_WindowEventID back) {
    t.driver.run(BoardScene::STANDALONE_TILES);
    t.startRun();
    t.key(SDL_KEYDOWN, SDLK_d);
    t.frame();
    // Makes sure that the key's finger is down before the window goes, since the Canceled phase
    // below would otherwise have nothing to cancel.
    ASSERT_EQ(t.engine.input().touchCount(), 1);
    t.windowEvent(away);
    t.frame();
    EXPECT_TRUE(t.generator().gamePaused);
    EXPECT_TRUE(shown(GameButton::instance->pausePanel));
    ASSERT_EQ(t.engine.input().touchCount(), 1);
    // Canceled and not Ended: the key is still held, and the finger is withdrawn without a
    // release.
    EXPECT_EQ(t.engine.input().getTouch(0).phase, TouchPhase::Canceled);
    t.key(SDL_KEYUP, SDLK_d);
    t.windowEvent(back);
    t.frame();
    EXPECT_EQ(t.engine.input().touchCount(), 0) << "the key's late release lifts nothing";
    EXPECT_TRUE(t.generator().gamePaused) << "coming back shows the pause panel; the player resumes";
}

}  // namespace

TEST_F(DesktopInput, LosingFocusPausesTheRunAndCancelsHeldFingers) {
    expectLeavingPausesTheRun(*this, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED);
}

TEST_F(DesktopInput, BeingHiddenPausesTheRunLikeLosingFocus) {
    // A browser page that another tab or app hides may keep its focus.
    expectLeavingPausesTheRun(*this, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN);
}

// F11 goes into fullscreen and Alt+Enter comes out of it, which shows that both work the same
// switch. Plain Enter comes last and must leave the window alone.
TEST_F(DesktopInput, F11AndAltEnterSwitchFullscreen) {
    ASSERT_FALSE(window->fullscreen());
    const Vec2 windowed = window->drawableSize();
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    key(SDL_KEYDOWN, SDLK_F11);
    frame();
    EXPECT_TRUE(window->fullscreen());
    // With no window manager to answer, the window itself covers the display and the board follows it.
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(window->id()), &w, &h);
    EXPECT_EQ(w, display.w);
    EXPECT_EQ(h, display.h);
    // The board keeps its 9:16 shape and fits the smaller limit. On a 1920 x 1080 display the
    // width would allow 3413, so the height is 1080; on 600 x 1200 the width limits it to 1066.
    EXPECT_EQ(engine.screen().height(), std::min(display.h, display.w * 16 / 9));
    key(SDL_KEYUP, SDLK_F11);
    key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    frame();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(window->drawableSize().x, windowed.x) << "back to the window's size";
    EXPECT_EQ(window->drawableSize().y, windowed.y);
    // The key is held back from the game, or switching the window could also press whatever Enter
    // presses there.
    EXPECT_FALSE(engine.input().getKeyDown(engine::Key::Enter)) << "Alt+Enter is the window's, not the game's";
    key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    key(SDL_KEYDOWN, SDLK_RETURN);
    frame();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_TRUE(engine.input().getKeyDown(engine::Key::Enter));
}

namespace {
// The board built at one and a half times the chart's spacing.
struct FasterScroll : DesktopInput {
    // Registers no scene; the hook is used to set the speed before the board is built. The value
    // is a percentage, so 150 means 1.5 times.
    void registerScenes() override { PlayerSettings::setScrollSpeed(150); }
};
}  // namespace

TEST_F(FasterScroll, ALaneKeyStillTouchesTheHitLineWhereItShows) {
    startOnEmptyBoard();
    driver.run(30);
    // Taken from the board's holder, where notes are judged, while the mapper places a key's
    // finger from the camera. The test holds if the two agree when the spacing is stretched.
    const Vec2 hitLine = screenOf(Vec2{BoardScene::LANE_X[2] + BoardScene::LANE_WIDTH / 2, holderY() + BoardScene::HIT_LINE_Y});
    key(SDL_KEYDOWN, SDLK_j);
    frame();
    ASSERT_EQ(engine.input().touchCount(), 1);
    const engine::Touch down = engine.input().getTouch(0);
    EXPECT_NEAR(down.position.y, hitLine.y, 0.5f)
        << "the judgement's own line, so a key pressed as a note sounds is on time at any scroll speed";
    const float shownAt = down.position.y / static_cast<float>(engine.screen().height());
    const float unstretched = 0.5f - (BoardScene::CAMERA_OFFSET_Y - BoardScene::HIT_LINE_Y) / (2 * camera().orthographicSize);
    EXPECT_NEAR(shownAt, unstretched, 0.002f) << "and the line shows where it does at the chart's own spacing";
    key(SDL_KEYUP, SDLK_j);
    frame();
}

// Escape reaches the game as a key with its own press and release. It must not ask the application
// to quit by itself.
TEST_F(DesktopInput, EscapeIsTheBackKey) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(engine.input().getKeyDown(engine::Key::Back));
    key(SDL_KEYUP, SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(engine.input().getKeyUp(engine::Key::Back));
    EXPECT_FALSE(engine.application().quitRequested());
}

TEST_F(DesktopInput, ALaneKeyPressedAsATilePassesTheLinePlaysIt) {
    // The random tiles of the board alone start below the hit line; a tile above it comes down to it.
    startOnEmptyBoard();
    const std::size_t lane = 2;
    // Starts one unit above the hit line, so the line has yet to reach it and the press has to
    // wait for the right moment.
    engine::GameObject* tile = &shortTileAt(static_cast<int>(lane), BoardScene::HIT_LINE_Y + 1);
    const float lineBelow = boardLanes().lineBelowCamera;
    ASSERT_TRUE(driver.runUntil(
        [&] {
            // The camera's height is read at each check, since it moves on while the condition is
            // awaited.
            const float line = camera().transform().position().y - lineBelow;
            return tile->transform().position().y <= line - 1.2f;  // the line crosses the tile's upper half
        },
        120));
    // Taken just before the press, so that the rise of one below comes from this key alone.
    const int received = generator().recievedTile;
    const SDL_Keycode keys[4] = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};
    key(SDL_KEYDOWN, keys[lane]);
    frame();
    EXPECT_EQ(generator().recievedTile, received + 1);
    EXPECT_FALSE(tile->getComponent<engine::BoxCollider2D>()->enabled()) << "the tile was judged";
    key(SDL_KEYUP, keys[lane]);
    frame();
}

TEST_F(DesktopInput, WheelAwayFromTheUserIsPositiveAndThePointerIsFollowedWithoutAButton) {
    // Fills both wheel fields as SDL does. Half a notch cut to a whole number is 0 in y, so that
    // case passes only if the mapper reads preciseY.
    const auto wheel = [&](float notches, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window->id();
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = direction;
        e.wheel.mouseX = 100;
        e.wheel.mouseY = 200;
        push(e);
    };
    struct Case {
        const char* name;
        float notches;
        Uint32 direction;
        float delta;
    };
    // SDL reports a flipped wheel with its sign reversed, so the mapper has to turn it back: -1
    // flipped gives 1.
    const Case cases[] = {
        {"away from the user", 1, SDL_MOUSEWHEEL_NORMAL, 1},
        {"toward the user", -2, SDL_MOUSEWHEEL_NORMAL, -2},
        {"a flipped wheel turned away", -1, SDL_MOUSEWHEEL_FLIPPED, 1},
        {"half a notch of a smooth wheel", 0.5f, SDL_MOUSEWHEEL_NORMAL, 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        wheel(k.notches, k.direction);
        frame();
        EXPECT_FLOAT_EQ(engine.input().mouseScrollDelta().y, k.delta);
        EXPECT_EQ(engine.input().mousePosition(), (Vec2{100, 960 - 200})) << "the wheel says where the pointer is";
    }
    // Two events before one frame must give 1 + 2 = 3, not the last value. The following frame has
    // no wheel event and must read 0, as the delta does not carry over.
    wheel(1, SDL_MOUSEWHEEL_NORMAL);
    wheel(2, SDL_MOUSEWHEEL_NORMAL);
    frame();
    EXPECT_FLOAT_EQ(engine.input().mouseScrollDelta().y, 3) << "turns within a frame add up";
    mouse(SDL_MOUSEMOTION, 300, 400);
    frame();
    EXPECT_FLOAT_EQ(engine.input().mouseScrollDelta().y, 0);
    EXPECT_EQ(engine.input().mousePosition(), (Vec2{300, 960 - 400}));
    EXPECT_EQ(engine.input().touchCount(), 0) << "moving without a button is no finger";
}

TEST_F(DesktopInput, LaneKeysPressNothingThroughAPanelOverTheBoard) {
    driver.run(BoardScene::STANDALONE_TILES);
    startRun();
    GameButton::instance->pauseGame();
    // Lets the panel take effect before the key goes down, because the mapper decides at the press
    // whether the key line is covered.
    frame();
    key(SDL_KEYDOWN, SDLK_f);
    frame();
    EXPECT_EQ(engine.input().touchCount(), 0) << "the pause panel covers the key line";
    // A press that put no finger down must have no release either, so the count stays at 0.
    key(SDL_KEYUP, SDLK_f);
    frame();
    EXPECT_EQ(engine.input().touchCount(), 0);
}

TEST_F(DesktopInput, WhileTextIsAskedForKeysTypeAndEscapeClosesTheKeyboard) {
    startOnEmptyBoard();
    frame();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no text is typed until a field asks";
    // The request is made on the engine's input; SDL's own text mode follows once a frame has run.
    engine.input().startTextInput();
    frame();
    EXPECT_TRUE(SDL_IsTextInputActive());
    key(SDL_KEYDOWN, SDLK_d);  // a lane key and its text, as SDL sends both
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = window->id();
    // Written within the event's fixed buffer. The text is UTF-8: its three characters take 1, 2
    // and 3 bytes, so it also shows that longer characters arrive whole.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "dé東");
    push(text);
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    frame();
    EXPECT_EQ(engine.input().typedText(), "dé東");
    EXPECT_EQ(engine.input().touchCount(), 0) << "a lane key types and plays no lane";
    EXPECT_FALSE(engine.input().getKeyDown(engine::Key::D));
    // Backspace produces no text event, so it must still come through as a key for a field to
    // erase with.
    EXPECT_TRUE(engine.input().getKeyDown(engine::Key::Backspace));
    key(SDL_KEYUP, SDLK_d);
    key(SDL_KEYUP, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    frame();
    EXPECT_FALSE(engine.input().textInputActive()) << "Escape closes the keyboard";
    EXPECT_FALSE(engine.input().getKeyDown(engine::Key::Back)) << "and does not go back";
    // One more frame gives SDL's text mode time to follow the engine's flag, which was cleared in
    // the frame before.
    frame();
    EXPECT_FALSE(SDL_IsTextInputActive());
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_d);
    frame();
    EXPECT_EQ(engine.input().touchCount(), 1) << "the lane key plays again";
}

// A file dropped on the window is that frame's dropped file, once; SDL's copy of its path is freed.
TEST_F(DesktopInput, AFileDroppedOnTheWindowIsThatFramesDroppedFile) {
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // The receiver of a drop event has to free its path with SDL_free, so the path must be a copy
    // from SDL's allocator and not a literal.
    drop.drop.file = SDL_strdup("/music/Song of Mine.ogg");
    drop.drop.windowID = window->id();
    push(drop);
    frame();
    ASSERT_EQ(engine.input().droppedFiles().size(), 1u);
    EXPECT_EQ(engine.input().droppedFiles().front(), std::filesystem::path("/music/Song of Mine.ogg"));
    frame();
    EXPECT_TRUE(engine.input().droppedFiles().empty()) << "a drop is reported in one frame only";
}
