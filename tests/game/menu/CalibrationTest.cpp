/*
 * Tests how tap errors become an audio offset, first on Calibration alone and then through the
 * screens of a launched game. The plain tests feed tap times straight in and read the result.
 * CalibrationFlow opens the settings and the calibration panel, taps in time with the click track,
 * and checks that a steady result can be applied and an erratic one cannot. Errors are in
 * milliseconds, while beat times and the clocks are in seconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/MusicClock.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/layouts/CalibrationPanelLayout.h"
#include "game/layouts/SettingsPanelLayout.h"
#include "game/menu/Calibration.h"
#include "game/menu/CalibrationScreen.h"
#include "game/menu/PlayerSettings.h"
#include "game/menu/SettingsScreen.h"
#include "support/GameWorld.h"

using namespace quartet;

namespace {

// Errors in milliseconds, beat by beat: a steady late player and one who wanders.
const std::vector<double> STEADY_30 = std::vector<double>(Calibration::BEATS, 30);
// The first four are ignored. The other twelve, sorted, have 10 and 20 in the middle, so the
// median is 15; they reach from -130 to 150, which is too wide to be steady.
const std::vector<double> ERRATIC = {0, 0, 0, 0, 90, -80, 10, 120, -100, 60, -40, 150, -70, 20, -130, 80};

TEST(Calibration, TheMedianOfTheCountedTapsIsTheOffsetAndAWideSpreadIsNotSteady) {
    struct Case {
        const char* name;
        std::vector<double> errorsMs;  // one per beat from the first; NaN-free
        double offsetMs;
        bool steady;
        int taps;
    };
    std::vector<double> wildStart = STEADY_30;
    wildStart[0] = -250;  // the first beats only find the pulse
    wildStart[3] = 200;
    std::vector<double> oneStray = std::vector<double>(Calibration::BEATS, -12);
    oneStray[9] = 60;  // the median does not follow a single stray tap
    // Sixteen taps less the four ignored leave 12. In the last case ten taps leave 6, and the
    // result is not steady although the errors are identical, so steadiness also needs enough
    // taps.
    const Case cases[] = {
        {"steady 30 ms late", STEADY_30, 30, true, 12},
        {"the first four beats are ignored", wildStart, 30, true, 12},
        {"one stray tap", oneStray, -12, true, 12},
        {"erratic", ERRATIC, 15, false, 12},
        {"too few taps", {30, 30, 30, 30, 30, 30, 30, 30, 30, 30}, 30, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calibration calibration;
        // The error is turned into seconds before it is added: 30 becomes 0.03 after the beat.
        for (std::size_t beat = 0; beat < c.errorsMs.size(); ++beat)
            calibration.tap(Calibration::beatTime(static_cast<int>(beat)) + c.errorsMs[beat] / 1000);
        const Calibration::Result r = calibration.result();
        EXPECT_EQ(r.taps, c.taps);
        EXPECT_NEAR(r.offsetMs, c.offsetMs, 1e-6);
        EXPECT_EQ(r.steady, c.steady) << "spread " << r.spreadMs;
    }
}

TEST(Calibration, ASecondTapOnABeatCountsNothing) {
    Calibration calibration;
    for (int beat = 0; beat < Calibration::BEATS; ++beat) {
        // The first tap is 20 ms late and the second 200 ms. An offset of 20 shows that the first
        // one stands and is neither replaced nor averaged with the second.
        calibration.tap(Calibration::beatTime(beat) + 0.02);
        calibration.tap(Calibration::beatTime(beat) + 0.2);
    }
    EXPECT_EQ(calibration.result().taps, Calibration::BEATS - Calibration::IGNORED_BEATS);
    EXPECT_NEAR(calibration.result().offsetMs, 20, 1e-6);
    EXPECT_TRUE(calibration.finished(0)) << "every beat has its tap";
}

struct CalibrationFlow : quartet::testing::GameWorld {
    static constexpr double FINE_FRAME = 0.001;  // taps land within a millisecond of when they are due

    CalibrationFlow() {
        Jsondata doc;
        doc.JsonVersion = "1.0";
        doc.data = {quartet::testing::song("a", "Alpha", quartet::testing::testChart("Alpha", 10, 0, "Easy", 3))};
        doc.variable.SongsOrder = "a";
        catalogue = doc.Write();
    }
    // The element's path is looked up below the calibration panel, so the settings screen must
    // exist before this is called.
    engine::GameObject* calibration(const LayoutElement& e) {
        return engine::descendant(SettingsScreen::instance->calibrationPanel.get(), e.path);
    }
    // Opens the settings and the calibration, then taps each beat late by its error, on the click
    // track's own clock, until the screen has its result.
    void calibrate(const std::vector<double>& errorsMs) {
        // The function returns void because ASSERT_* can only be used in such functions.
        quartet::testing::GameLaunch& g = *launch;
        g.waitForHome();
        SettingsScreen::instance->Open();
        g.tap(engine::descendant(SettingsScreen::instance->panel.get(), SettingsPanelLayout::CALIBRATE.path));
        auto* screen = SettingsScreen::instance->calibrationPanel->getComponent<CalibrationScreen>();
        ASSERT_TRUE(engine::shown(screen));
        const engine::Vec2 where = calibration(CalibrationPanelLayout::BEAT)->getComponent<engine::RectTransform>()->screenRect().center;
        // Switched only now, so that reaching the home screen and opening the panels does not take
        // the many tiny frames that the taps need.
        g.driver.setFrameSeconds(FINE_FRAME);
        for (std::size_t beat = 0; beat < errorsMs.size(); ++beat) {
            const double due = Calibration::beatTime(static_cast<int>(beat)) + errorsMs[beat] / 1000;
            // Due times must rise from beat to beat, as the loop waits for them in turn. In
            // ERRATIC the step from 150 to -70 puts two taps 220 ms closer together than their
            // beats.
            ASSERT_TRUE(g.driver.runUntil([&] { return screen->track->playbackTime() >= due; }, 2000)) << "beat " << beat;
            g.driver.tap(1, where);
        }
        ASSERT_TRUE(g.driver.runUntil([&] { return screen->result().has_value(); }, 2000));
    }
};

TEST_F(CalibrationFlow, ASteadyLatePlayerIsOfferedTheirOffsetAndApplyStoresIt) {
    start();
    calibrate(STEADY_30);
    auto* screen = SettingsScreen::instance->calibrationPanel->getComponent<CalibrationScreen>();
    // The tap comes on the first 1 ms frame at or after its due time, so the measured offset may
    // run slightly above 30; 2 ms allows for that.
    EXPECT_NEAR(screen->result()->offsetMs, 30, 2);
    EXPECT_TRUE(engine::shown(calibration(CalibrationPanelLayout::APPLY)));
    // The tiny frames were needed for the taps alone; ordinary ones are enough for the button.
    launch->driver.setFrameSeconds(1.0 / 60);
    launch->tap(calibration(CalibrationPanelLayout::APPLY));
    EXPECT_NEAR(PlayerSettings::offsetMs(), 30, 2);
    // The setting is in milliseconds and the clock in seconds, so 30 must arrive as 0.03.
    EXPECT_NEAR(launch->engine.musicClock().offset(), PlayerSettings::offsetMs() / 1000.0, 1e-9) << "the clock follows at once";
    EXPECT_FALSE(engine::shown(SettingsScreen::instance->calibrationPanel)) << "back to the settings";
    const std::string shown = engine::descendant(SettingsScreen::instance->panel.get(), SettingsPanelLayout::OFFSET_VALUE.path)
                                  ->getComponent<engine::Text>()
                                  ->text;
    // The plus sign is expected because the offset is positive here, as in "+30 ms".
    EXPECT_EQ(shown, "+" + std::to_string(PlayerSettings::offsetMs()) + " ms");
}

TEST_F(CalibrationFlow, AnErraticPlayerIsAskedToTryAgainAndNothingIsStored) {
    start();
    calibrate(ERRATIC);
    EXPECT_FALSE(engine::shown(calibration(CalibrationPanelLayout::APPLY)));
    EXPECT_TRUE(engine::shown(calibration(CalibrationPanelLayout::AGAIN)));
    const std::string said = calibration(CalibrationPanelLayout::RESULT)->getComponent<engine::Text>()->text;
    EXPECT_NE(said.find("try again"), std::string::npos) << said;
    // The erratic median is 15, so a 0 here means that the result was not taken over. The key
    // check below also rules out a stored 0.
    EXPECT_EQ(PlayerSettings::offsetMs(), 0);
    EXPECT_FALSE(launch->engine.settings().hasKey(PlayerSettings::OFFSET_KEY));
}

}  // namespace
