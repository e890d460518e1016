/*
 * Drives the settings panel through the running game: taps on its buttons and typed characters
 * change a value, which is then looked for in PlayerSettings, in the engine part that uses it and
 * in the panel's own text. A second call of start() in a test launches the game again over the
 * same stored data, which shows what was saved and applied at launch. Key binding takes two steps,
 * a tap on a lane's button and then a character, and the panel stays in its waiting state until a
 * key is accepted or the back key ends it.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/sim/AutoPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicClock.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/menu/PlayerSettings.h"
#include "game/menu/SettingsScreen.h"
#include "game/scenes/BoardScene.h"
#include "game/scenes/SettingsPanelLayout.h"
#include "support/GameWorld.h"

using namespace quartet;
using Layout = SettingsPanelLayout;

namespace {

struct SettingsFlow : quartet::testing::GameWorld {
    SettingsFlow() {
        Jsondata doc;
        doc.JsonVersion = "1.0";
        doc.data = {quartet::testing::song("a", "Alpha", quartet::testing::testChart("Alpha", 10, 0, "Easy", 6))};
        doc.variable.SongsOrder = "a";
        catalogue = doc.Write();
    }
    quartet::testing::GameLaunch& g() { return *launch; }
    engine::GameObject* panel(const LayoutElement& e) { return engine::descendant(SettingsScreen::instance->panel.get(), e.path); }
    std::string text(engine::GameObject* o) { return o ? o->getComponent<engine::Text>()->text : "<none>"; }
    // Lanes count from 0 here, and the key's name is the text of the button's first child.
    std::string keyShown(int lane) { return text(engine::descendant(panel(Layout::LANE_KEY[static_cast<std::size_t>(lane)]), {0})); }
    // The home header's gear opens the panel.
    void openSettings() {
        g().waitForHome();
        engine::GameObject* gear = nullptr;
        // The gear is found by name among the home panel's grandchildren, so it has to stay
        // exactly two levels down.
        for (engine::Transform* t : g().ui().HomePanel->transform().children())
            for (engine::Transform* c : t->children())
                if (c->gameObject().name() == "Settings") gear = &c->gameObject();
        g().tap(gear);
        ASSERT_TRUE(engine::shown(SettingsScreen::instance->panel));
    }
    // Sends one character and runs a frame, so that the screen has reacted before the next check.
    void type(char key) {
        g().engine.input().characterDown(key);
        g().driver.run(1);
    }
};

TEST_F(SettingsFlow, EveryValueSurvivesARestartAndIsAppliedAtStartUp) {
    start();
    openSettings();
    // Volumes start at 100 and move by 10, so three taps give 70; the offset starts at 0 and moves
    // by 5 ms, so four give 20; the scroll speed goes from 100 to 130 in three. Strict taps start
    // off, the other switches on.
    for (int i = 0; i < 3; ++i) g().tap(panel(Layout::MUSIC_DOWN));
    g().tap(panel(Layout::EFFECTS_DOWN));
    for (int i = 0; i < 4; ++i) g().tap(panel(Layout::OFFSET_UP));
    g().tap(panel(Layout::LANE_KEY[0]));
    type('A');
    g().tap(panel(Layout::STRICT_TAPS));
    for (int i = 0; i < 3; ++i) g().tap(panel(Layout::SCROLL_UP));
    g().tap(panel(Layout::TIMING_WORDS));
    g().tap(panel(Layout::ERROR_BAR));
    g().tap(panel(Layout::CONFIRM_UNLOCKS));
    SettingsScreen::instance->ToggleVibration();  // its row shows on phones only
    EXPECT_FLOAT_EQ(g().engine.audio().busVolume(engine::AudioBus::Music), 0.7f) << "applied to the mixer at once";

    start();  // a new run of the program over the same data
    // Read before the panel is opened, so the values come from the launch itself and not from the
    // screen filling in its rows.
    EXPECT_EQ(PlayerSettings::musicVolume(), 70);
    EXPECT_EQ(PlayerSettings::effectsVolume(), 90);
    EXPECT_EQ(PlayerSettings::offsetMs(), 20);
    EXPECT_EQ(PlayerSettings::laneKeys().keys(), "AFJK");
    EXPECT_TRUE(PlayerSettings::strictTaps());
    EXPECT_EQ(PlayerSettings::scrollSpeed(), 130);
    EXPECT_FALSE(PlayerSettings::timingWords());
    EXPECT_FALSE(PlayerSettings::errorBar());
    EXPECT_FALSE(PlayerSettings::confirmUnlocks());
    EXPECT_FALSE(PlayerSettings::vibration());
    EXPECT_FLOAT_EQ(g().engine.audio().busVolume(engine::AudioBus::Music), 0.7f);
    EXPECT_FLOAT_EQ(g().engine.audio().busVolume(engine::AudioBus::Effects), 0.9f);
    // The clock takes seconds, so the 20 ms of the setting arrive as 0.02.
    EXPECT_DOUBLE_EQ(g().engine.musicClock().offset(), 0.02);
    openSettings();
    EXPECT_EQ(text(panel(Layout::MUSIC_VALUE)), "70%");
    EXPECT_EQ(text(panel(Layout::EFFECTS_VALUE)), "90%");
    EXPECT_EQ(text(panel(Layout::OFFSET_VALUE)), "+20 ms");
    EXPECT_EQ(text(panel(Layout::STRICT_TAPS_TEXT)), "On");
    EXPECT_EQ(text(panel(Layout::SCROLL_VALUE)), "130%");
    EXPECT_EQ(text(panel(Layout::TIMING_WORDS_TEXT)), "Off");
    EXPECT_EQ(text(panel(Layout::ERROR_BAR_TEXT)), "Off");
    EXPECT_EQ(text(panel(Layout::CONFIRM_UNLOCKS_TEXT)), "Off");
    EXPECT_FALSE(engine::shown(panel(Layout::VIBRATION_ROW))) << "only phones vibrate";
}

TEST_F(SettingsFlow, TheScrollSpeedStepsWithinItsRangeAndTheNextBoardTakesIt) {
    start();
    openSettings();
    // More taps than the range needs: five go from 100 to 50 and the other fifteen must change
    // nothing. On the way up fifteen reach 200 and five are left over.
    for (int i = 0; i < 20; ++i) g().tap(panel(Layout::SCROLL_DOWN));
    EXPECT_EQ(text(panel(Layout::SCROLL_VALUE)), "50%") << "no closer than half the chart's spacing";
    for (int i = 0; i < 20; ++i) g().tap(panel(Layout::SCROLL_UP));
    EXPECT_EQ(text(panel(Layout::SCROLL_VALUE)), "200%") << "nor farther than twice it";
    g().tap(panel(Layout::SCROLL_DOWN));
    g().tap(panel(Layout::CLOSE));
    g().play(0);
    // The setting is read from the board's camera, so a frame runs first to let the board come up.
    // One step down from 200 is 190%, a scale of 1.9.
    g().driver.step();
    EXPECT_FLOAT_EQ(engine::Camera::main()->verticalScale, 1.9f);
}

TEST_F(SettingsFlow, AHeldOffsetButtonRepeatsAndItsLiftAddsNoStep) {
    start();
    openSettings();
    const engine::Vec2 up = panel(Layout::OFFSET_UP)->getComponent<engine::RectTransform>()->screenRect().center;
    g().driver.touchDown(0, up);
    g().driver.run(60);  // a second at 60 frames a second: 0.4 s of wait, then a step each 0.05 s
    // The 0.6 s left after the wait hold 12 steps of 5 ms, so about 60 ms; the bounds allow one
    // step either way for where the frames fall.
    const int afterASecond = PlayerSettings::offsetMs();
    EXPECT_GE(afterASecond, 5 * 11);
    EXPECT_LE(afterASecond, 5 * 13);
    g().driver.run(60);
    // With no second wait, another 60 frames add about 20 steps; 19 leaves one for rounding.
    EXPECT_GE(PlayerSettings::offsetMs(), afterASecond + 5 * 19) << "the repeat goes on while held";
    g().driver.touchUp(0, up);
    g().driver.run(2);
    const int held = PlayerSettings::offsetMs();
    // Half a second is longer than the 0.4 s wait, so a repeat still running, or started afresh by
    // the lift, would show here.
    g().driver.run(30);
    EXPECT_EQ(PlayerSettings::offsetMs(), held) << "it stops with the lift, and the lift adds no step";
    g().tap(panel(Layout::OFFSET_UP));
    EXPECT_EQ(PlayerSettings::offsetMs(), held + 5) << "a click is one step";

}

TEST_F(SettingsFlow, PunctuationAndSpaceBindAndAreNamed) {
    start();
    openSettings();
    g().tap(panel(Layout::LANE_KEY[0]));
    type(';');
    EXPECT_EQ(text(panel(Layout::KEYS_MESSAGE)), "Lane 1 plays with ;");
    g().tap(panel(Layout::LANE_KEY[3]));
    type(' ');
    EXPECT_EQ(text(panel(Layout::KEYS_MESSAGE)), "Lane 4 plays with Space");
    EXPECT_EQ(keyShown(3), "Space");
    const auto* spaceName = engine::descendant(panel(Layout::LANE_KEY[3]), {0})->getComponent<engine::Text>();
    const auto* semicolonName = engine::descendant(panel(Layout::LANE_KEY[0]), {0})->getComponent<engine::Text>();
    EXPECT_LT(spaceName->fontSize, semicolonName->fontSize) << "a word on a key's button is set smaller, on one line";
    // The input counts lanes from 0, so the lane the message calls 4 is 3 here.
    EXPECT_EQ(g().engine.input().laneKeys().laneOf(' '), 3);
    // The string holds one character per lane in lane order. Its last character is the space
    // itself, so trimming the stored value would lose lane 4's key.
    EXPECT_EQ(g().engine.settings().getString(PlayerSettings::LANE_KEYS_KEY), ";FJ ");
    g().tap(panel(Layout::LANE_KEY[1]));
    type(' ');
    EXPECT_EQ(text(panel(Layout::KEYS_MESSAGE)), "Space is already the key of lane 4; press another");
    EXPECT_EQ(SettingsScreen::instance->bindingLane(), 1) << "still waiting for a key";

    // The game is started again while lane 2 still waits for a key; the refused space must have
    // left the stored keys alone.
    start();  // a new run of the program over the same data
    EXPECT_EQ(PlayerSettings::laneKeys().keys(), ";FJ ");
}

TEST_F(SettingsFlow, AKeyBoundToAnotherLaneIsRefusedAndEscapeStaysTheBackKey) {
    // Set before start(), since this test needs a platform with a back key.
    platform = engine::Platform::Desktop;
    start();
    openSettings();
    g().tap(panel(Layout::LANE_KEY[1]));
    EXPECT_EQ(keyShown(1), "?");
    // A small k has to clash with the stored K, so the comparison cannot depend on case.
    type('k');
    EXPECT_NE(text(panel(Layout::KEYS_MESSAGE)).find("K is already the key of lane 4"), std::string::npos)
        << text(panel(Layout::KEYS_MESSAGE));
    EXPECT_EQ(g().engine.input().laneKeys().keys(), "DFJK");
    EXPECT_EQ(SettingsScreen::instance->bindingLane(), 1) << "still waiting for a key";
    type('g');
    EXPECT_EQ(g().engine.input().laneKeys().keys(), "DGJK") << "the desktop's lanes follow at once";
    EXPECT_EQ(g().engine.settings().getString(PlayerSettings::LANE_KEYS_KEY), "DGJK");
    EXPECT_EQ(keyShown(1), "G");

    g().tap(panel(Layout::LANE_KEY[2]));
    // The first press only cancels the binding, so lane 3 shows its J again and the panel stays;
    // it takes a second press to close it.
    g().driver.pressBack();
    g().driver.run(2);
    EXPECT_EQ(SettingsScreen::instance->bindingLane(), -1) << "the back key ends the wait";
    EXPECT_EQ(keyShown(2), "J");
    EXPECT_TRUE(engine::shown(SettingsScreen::instance->panel));
    g().driver.pressBack();
    g().driver.run(2);
    EXPECT_FALSE(engine::shown(SettingsScreen::instance->panel)) << "then it closes the panel";
    EXPECT_TRUE(engine::shown(g().ui().HomePanel));
}

TEST_F(SettingsFlow, WithStrictTapsATapOnAnEmptyLaneEndsTheRunWithTheReviveOffer) {
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "forgiving");
        start();
        // Set in both rounds, because a stored setting outlives start() and would carry over to
        // the next round.
        PlayerSettings::setStrictTaps(strict);
        g().waitForHome();
        g().play(0);
        g().startRun();
        g().driver.run(10);
        const engine::Camera* camera = engine::Camera::main();
        const float lane = BoardScene::LANE_X[0] + BoardScene::LANE_WIDTH / 2;
        // Measured from the camera, which moves with the run, so the point stays on the screen
        // whenever the tap comes.
        const float y = camera->transform().position().y - 2;  // far below the first tile
        g().driver.tap(5, camera->worldToScreenPoint({lane, y, 0}).xy());
        // The first tile, 10 units up at 6 units a second, is due at about 1.67 s. Ten frames and
        // this second end near 1.17 s, so the forgiving round is over before a missed tile could
        // bring up the offer itself.
        const bool offered = g().runUntil([&] { return engine::shown(g().ui().ReviewPanel); }, 1);
        EXPECT_EQ(offered, strict);
        EXPECT_EQ(Home::instance && Home::instance->started, !strict);
    }
}

}  // namespace
