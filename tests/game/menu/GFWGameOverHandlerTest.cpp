/*
 * Runs the result panel in a headless engine and checks, at chosen moments, which of its elements
 * show and what they say. The fixture loads a small menu scene and keeps the handler that the
 * layout builds; open() then gives it a run's figures and starts its sequence. After that a test
 * advances the clock and reads elements by their layout path. The cases cover the timeline of a
 * completed run, a failed run, a panel hidden halfway, the row labels, and the accuracy and timing
 * figures with their calibration hint.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/GFWUIManager.h"
#include "game/scenes/ResultPanel.h"
#include "game/scenes/ResultPanelLayout.h"

using namespace quartet;
using engine::GameObject;
using Panel = ResultPanelLayout;

namespace {

struct ResultScreen : ::testing::Test {
    engine::Engine e;
    // Declared after the engine it is given, so it is built after it and destroyed before it.
    headless::HeadlessDriver driver{e};
    GFWGameOverHandler* handler = nullptr;

    // The scene's callback sets handler, so it stays null until the menu scene has been loaded
    // here.
    void SetUp() override {
        e.scenes().registerScene("Menu", [this](engine::Scene&) {
            engine::Engine& engine = engine::Engine::current();
            // The song's name is the first part of the stored best's key, which is why the tests
            // look for OdeHighScore.
            engine.createObject("UI").addComponent<GFWUIManager>().songName = "Ode";
            engine.createObject("Wallet").addComponent<CurrencyManager>();
            GameObject& canvas = engine.createObject("Canvas");
            canvas.addComponent<engine::RectTransform>();
            canvas.addComponent<engine::Canvas>();
            handler = &ResultPanel::build(canvas.transform());
        });
        driver.loadScene("Menu");
        driver.step();
    }
    GameObject* at(const LayoutElement& element) { return engine::descendant(&handler->gameObject(), element.path); }
    // The element's own flag: the panel's elements show one by one inside the shown panel.
    bool shown(const LayoutElement& element) { return at(element) && at(element)->activeSelf(); }
    std::string text(const LayoutElement& element) { return at(element) ? at(element)->getComponent<engine::Text>()->text : "<none>"; }
    void open(bool completed, int score, int stars, int gems) {
        // This is the balance with the award already in it: the completed run that earns 20 gems
        // ends on 170, not on 190.
        CurrencyManager::instance->initialGems = 170;
        handler->score = score;
        handler->starCount = stars;
        handler->gemsToEarn = gems;
        handler->gameObject().setActive(true);
        handler->startRoutine(handler->FillArea());
        handler->HandleSequence(completed);
    }
    // Takes a moment counted from start_, not a duration: after runUntil(0.25), runUntil(0.35)
    // runs only the remaining 0.1 s. A test must set start_ just before open().
    void runUntil(double t) { driver.runFor(t - driver.engine().time().time() + start_); }
    double start_ = 0;
};

}  // namespace

TEST_F(ResultScreen, ACompletedThreeStarRunFollowsItsTimeline) {
    start_ = e.time().time();
    open(true, 5000, 3, 20);
    EXPECT_TRUE(shown(Panel::STAR_BADGES)) << "the badge group shows at once";
    runUntil(0.25);
    // The badge's index is the star count less one: three stars show STAR_BADGE[2], one star shows
    // STAR_BADGE[0], and none shows no badge.
    EXPECT_FALSE(shown(Panel::STAR_BADGE[2]));
    runUntil(0.35);
    EXPECT_TRUE(shown(Panel::STAR_BADGE[2]));
    EXPECT_EQ(text(Panel::SONG_NAME), "O") << "the name starts typing at 0.3 s";
    runUntil(0.45);
    EXPECT_TRUE(shown(Panel::GOOD_ROW) && shown(Panel::PERFECT_ROW));
    runUntil(1.45);
    EXPECT_TRUE(shown(Panel::GEM_AWARD));
    EXPECT_FALSE(shown(Panel::GEM_AWARD_MARK));
    runUntil(1.85);
    EXPECT_TRUE(shown(Panel::SCORE_HEADING));
    EXPECT_EQ(text(Panel::SCORE), "0") << "three stars delay the score";
    runUntil(2.45);
    EXPECT_TRUE(shown(Panel::GEM_AWARD_MARK));
    runUntil(4.4);
    EXPECT_FALSE(shown(Panel::BUTTONS));
    runUntil(4.55);
    EXPECT_TRUE(shown(Panel::BUTTONS)) << "no interstitial: the buttons at 4.5 s";
    EXPECT_TRUE(GFWUIManager::instance->adCompleted);
    runUntil(8);
    EXPECT_EQ(text(Panel::SCORE), "5000");
    EXPECT_EQ(text(Panel::GEM_BALANCE_TEXT), "170") << "the balance counted up to the new one";
    EXPECT_EQ(text(Panel::SONG_NAME), "Ode");
    EXPECT_TRUE(shown(Panel::NEW_HIGH_SCORE)) << "a first positive score is a new high score";
    EXPECT_EQ(e.settings().getInt("OdeHighScore"), 5000);
}

TEST_F(ResultScreen, AFailedRunShowsTheUnchangedBalanceAndNoGemCount) {
    start_ = e.time().time();
    e.settings().setInt("OdeHighScore", 300);
    // The 20 gems are passed although the run failed, to show that the award depends on completion
    // and not on gemsToEarn.
    open(false, 300, 1, 20);
    EXPECT_TRUE(shown(Panel::STAR_BADGE[0]));
    runUntil(6);
    EXPECT_FALSE(shown(Panel::GEM_AWARD));
    EXPECT_EQ(text(Panel::GEM_BALANCE_TEXT), "170");
    EXPECT_EQ(text(Panel::SCORE), "300");
    EXPECT_FALSE(shown(Panel::NEW_HIGH_SCORE)) << "equal to the stored best is no new high score";
}

TEST_F(ResultScreen, HidingThePanelStopsTheCountUpBeforeAnyHighScore) {
    start_ = e.time().time();
    open(false, 900, 0, 0);
    EXPECT_FALSE(shown(Panel::STAR_BADGE[0]) || shown(Panel::STAR_BADGE[1]) || shown(Panel::STAR_BADGE[2])) << "no stars, no badge";
    runUntil(1.2);
    handler->gameObject().setActive(false);
    // Ends 6.2 s after opening, later than the 6 s by which the failed run above has its final
    // score, so a count-up still running would have stored 900. hasKey also tells a best never
    // written from a stored zero.
    driver.runFor(5);
    EXPECT_FALSE(e.settings().hasKey("OdeHighScore"));
}

TEST_F(ResultScreen, EachBreakdownRowSaysWhichJudgementItCountsAndTheHeadingHowTheRunEnded) {
    const std::pair<LayoutElement, const char*> labels[] = {
        {Panel::GOOD_LABEL, "Good"}, {Panel::GREAT_LABEL, "Great"}, {Panel::PERFECT_LABEL, "Perfect"}, {Panel::MISS_LABEL, "Miss"}};
    for (const auto& [label, word] : labels) EXPECT_EQ(text(label), word);
    struct Case {
        bool completed;
        const char* heading;
    };
    for (const Case c : {Case{true, "Cleared"}, Case{false, "Failed"}}) {
        open(c.completed, 100, 1, 5);
        driver.runFor(0.5);
        EXPECT_EQ(text(Panel::RESULT_HEADING), c.heading);
        EXPECT_TRUE(shown(Panel::RESULT_HEADING));
        // The labels are children of their rows, so their own flag is not enough:
        // activeInHierarchy is true only when the row and the panel show as well.
        for (const auto& [label, word] : labels) EXPECT_TRUE(at(label)->activeInHierarchy()) << word << " shows with its row";
        handler->gameObject().setActive(false);
    }
}

TEST_F(ResultScreen, TheRunsFiguresShowWithTheRowsAndFarOffTapsSuggestCalibrating) {
    struct Case {
        const char* what;
        std::vector<float> offsets;  // seconds
        int forgiven;
        const char* median;
        const char* spread;
        const char* hint;
        const char* misses;
        const char* accuracy;  // 9 perfects and a great of 11 tiles and the forgiven ones
    };
    // Positive offsets are late and negative ones early. Eight taps at 40 ms bring the hint and
    // eight at 20 ms do not; seven at 90 ms are too few, however far off. Equal offsets make every
    // spread 0.
    const std::vector<float> lateBy40(8, 0.040f), lateBy20(8, 0.020f), fewFarOff(7, -0.090f);
    // A great counts 0.8 of a perfect, so the points are 9.8. Over 10 touched and 1 missed that is
    // 9.8 / 11 = 89.09%; two forgiven tiles make it 9.8 / 13 = 75.38%.
    const Case cases[] = {
        {"far late", lateBy40, 0, "Median 40 ms late", "Spread \u00b10 ms", "Taps run late: try Calibrate in Settings", "1", "89.09%"},
        {"near enough", lateBy20, 0, "Median 20 ms late", "Spread \u00b10 ms", "", "1", "89.09%"},
        {"too few taps to tell", fewFarOff, 2, "Median 90 ms early", "Spread \u00b10 ms", "", "1 + 2 forgiven", "75.38%"},
        {"no short tile tapped", {}, 0, "Median -", "Spread -", "", "1", "89.09%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler->run = RunSummary{};
        handler->run.perfect = 9;
        handler->run.great = 1;
        handler->run.touched = 10;
        handler->run.misses = 1;
        handler->run.forgiven = c.forgiven;
        handler->run.maxCombo = 7;
        handler->run.offsets = c.offsets;
        // Hiding the panel does not in itself clear its children's own flags, which shown() reads,
        // so the reset has to come before the check that FIGURES is still hidden.
        handler->ResetPanel();  // as the screen flow does before each result
        open(false, 100, 1, 5);
        EXPECT_FALSE(shown(Panel::FIGURES)) << "not before the rows";
        driver.runFor(0.5);
        EXPECT_TRUE(shown(Panel::FIGURES));
        EXPECT_EQ(text(Panel::ACCURACY), c.accuracy);
        EXPECT_EQ(text(Panel::MAX_COMBO), "Max combo 7");
        EXPECT_EQ(text(Panel::MISS_ROW), c.misses);
        EXPECT_EQ(text(Panel::MEDIAN_OFFSET), c.median);
        EXPECT_EQ(text(Panel::SPREAD), c.spread);
        EXPECT_EQ(text(Panel::CALIBRATE_HINT), c.hint);
        handler->gameObject().setActive(false);
    }
}
