// The board's combo, "early" and "late", and hit-error bar, played through the real board scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Hierarchy.h"
#include "engine/ui/RectTransform.h"
#include "game/board/PlayFeedback.h"
#include "game/board/PointUpdate.h"
#include "game/board/RunStats.h"
#include "game/board/TapTiming.h"
#include "game/menu/PlayerSettings.h"
#include "support/BoardFixture.h"

using namespace quartet;
using engine::GameObject;
using engine::Vec2;
using quartet::testing::BoardFixture;

namespace {

// The three switches are plain members so that a derived fixture can change them in its
// constructor, before registerScenes hands them to the settings. Changing them inside a test body
// would come too late for the board.
struct PlayFeedbackBoard : BoardFixture {
    bool timingWords = true;
    bool errorBar = true;
    bool strictTaps = false;

    // The player's settings are read as the board is built.
    void registerScenes() override {
        PlayerSettings::setTimingWords(timingWords);
        PlayerSettings::setErrorBar(errorBar);
        PlayerSettings::setStrictTaps(strictTaps);
    }
    RunSummary& run() { return RunStats::instance->run; }
    int combo() { return RunStats::instance->combo; }
    PlayFeedback& feedback() { return *PlayFeedback::instance; }
    // Text and plate must both show: either one alone reads as no word.
    bool wordShown() { return engine::shown(feedback().timingWord) && engine::shown(feedback().timingPlate); }
    // The word under the judgement while it shows; empty while none does.
    std::string shownWord() { return wordShown() ? feedback().timingWord->text : std::string(); }
    // Which counter a step moved.
    std::string judgedSince(int perfect, int great, int good) {
        // Compares the counters with values the caller took before the tap. The first counter that
        // rose, in this order, names the judgement, so only one tap may lie between the two
        // readings.
        if (generator().perfectTap > perfect) return "perfect";
        if (generator().greatTap > great) return "great";
        return generator().goodTap > good ? "good" : "none";
    }
    int marksShown() {
        int n = 0;
        for (const auto& mark : feedback().marks) n += engine::shown(mark) ? 1 : 0;
        return n;
    }
    // Taps a fresh short tile in a lane that far above its origin and runs the frame of the tap.
    void tapShortTile(int lane, float above) {
        // The finger number is the lane plus one, so taps in different lanes come from different
        // fingers and 9 stays free for taps on an empty lane.
        GameObject& tile = shortTileAt(lane, 1.0f);
        driver.tap(lane + 1, onTile(tile, above));
        driver.step();
    }
    // A short tile that reaches the miss trigger at once.
    void letATilePass(int lane) {
        shortTileAt(lane, -3.0f);
        driver.run(2);
    }
    void immune() {
        // While this holds, a missed tile adds to the forgiven count instead of the misses, and
        // the run goes on.
        Missed::instance->immunityEnabled = true;
        generator().immunityTime = 1e6f;
    }
};

struct FeedbackOff : PlayFeedbackBoard {
    FeedbackOff() { timingWords = errorBar = false; }
};

struct StrictTaps : PlayFeedbackBoard {
    StrictTaps() { strictTaps = true; }
};

}  // namespace

TEST_F(PlayFeedbackBoard, EachShortTapSaysEarlyOrLateFromWhereOnItsTileItLanded) {
    // The board climbs 6 units a second: a unit along the tile is a sixth of a second.
    struct Case {
        float above;
        const char* judged;
        const char* word;
        float offsetMs;
    };
    // The offset is zero at 1.425 above the tile's origin, negative below it and positive above. A
    // tap at 0.5 gives (0.5 - 1.425) / 6 = -0.154 s, about 154 ms early; one at 2.2 gives about
    // 129 ms late. The two Perfects are off by about -21 and +29 ms, yet neither gets a word.
    const Case cases[] = {
        {0.5f, "great", "early", (0.5f - 1.425f) / 6 * 1000},
        {1.3f, "perfect", "", (1.3f - 1.425f) / 6 * 1000},
        {1.6f, "perfect", "", (1.6f - 1.425f) / 6 * 1000},
        {2.2f, "good", "late", (2.2f - 1.425f) / 6 * 1000},
    };
    startOnEmptyBoard();
    int lane = 0, early = 0, late = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above);
        const int perfect = generator().perfectTap, great = generator().greatTap, good = generator().goodTap;
        tapShortTile(lane++ % 4, c.above);
        EXPECT_EQ(judgedSince(perfect, great, good), c.judged);
        EXPECT_EQ(shownWord(), c.word) << "none under Perfect";
        // Running totals over the cases: a Perfect adds to neither, so the run's own counts must
        // stay put for it.
        early += std::string(c.word) == "early";
        late += std::string(c.word) == "late";
        EXPECT_EQ(run().early, early);
        EXPECT_EQ(run().late, late);
        ASSERT_FALSE(run().offsets.empty());
        // Offsets are kept in seconds, hence the factor of 1000.
        EXPECT_NEAR(run().offsets.back() * 1000, c.offsetMs, 0.5f);
        driver.run(2);
    }
    driver.run(15);  // the earlier pops' waits are over: none hides the next picture early
    tapShortTile(0, 0.5f);
    ASSERT_TRUE(wordShown());
    ASSERT_TRUE(driver.runUntil([] { return !engine::shown(PointUpdate::instance->hitType); }, 30));
    // The word is given one more frame to follow the picture.
    driver.step();
    EXPECT_FALSE(wordShown()) << "the word goes with the judgement's picture";
}

TEST_F(PlayFeedbackBoard, TheErrorBarMarksWhereOnTheirTilesTheLastTapsLanded) {
    startOnEmptyBoard();
    EXPECT_FALSE(engine::shown(feedback().errorBar)) << "nothing to show before the first tap";
    tapShortTile(0, 0.6f);
    EXPECT_TRUE(engine::shown(feedback().errorBar));
    const auto* first = feedback().marks[0]->gameObject().getComponent<engine::RectTransform>();
    EXPECT_NEAR(first->anchorMin.x, 0.6f / BoardScene::TILE_HEIGHT, 1e-4f) << "the bar is the tile on its side";
    // With the first tap above this makes 20 taps, numbered 0 to 19.
    for (int i = 1; i < 20; ++i) {
        tapShortTile(i % 4, 1.4f);
        driver.step();
    }
    EXPECT_EQ(marksShown(), static_cast<int>(feedback().marks.size())) << "the last taps only, each mark reused";
    // Tap n lands on mark n modulo the number of marks. The last tap, 19, is therefore the newest,
    // and the slot that tap 20 would take next holds the oldest. With 8 marks, for example, those
    // would be slots 3 and 4.
    const float newest = feedback().marks[19 % feedback().marks.size()]->color.a;
    const float oldest = feedback().marks[20 % feedback().marks.size()]->color.a;
    EXPECT_GT(newest, oldest) << "older marks fade";
}

TEST_F(PlayFeedbackBoard, ALongTileSaysEarlyOrLateWhenItsHoldIsJudgedFromItsFirstTouch) {
    startOnEmptyBoard();
    struct Case {
        float above;
        bool perfect;
        const char* word;
    };
    // A long tile's first touch near its origin is its Perfect: nothing is said under it.
    const Case cases[] = {{0.5f, true, ""}, {1.5f, false, ""}, {2.1f, false, "late"}};
    int finger = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above);
        const int judged = generator().perfectTap + generator().greatTap;
        // The finger number also picks the lane, so the three cases use lanes 1, 2 and 3.
        GameObject& head = longTileAt(finger % 4, 0.5f, 2);
        const Vec2 at = onTile(head, c.above);
        driver.touchDown(finger, at);
        // The touch alone judges nothing yet: the finger stays down until Perfect or Great rises,
        // for at most 180 frames. The word is read before the finger lifts.
        ASSERT_TRUE(driver.runUntil([&] { return generator().perfectTap + generator().greatTap > judged; }, 180));
        EXPECT_EQ(generator().longTileTapPerfect, c.perfect);
        EXPECT_EQ(shownWord(), c.word);
        driver.touchUp(finger++, at);
        driver.run(2);
    }
    EXPECT_EQ(run().late, 1);
    EXPECT_EQ(run().perfect + run().great, 3);
    EXPECT_TRUE(run().offsets.empty()) << "a long tile's band is its own: the median and spread come from short tiles";
}

TEST_F(PlayFeedbackBoard, TheComboCountsTilesInARowAndAMissBreaksIt) {
    startOnEmptyBoard();
    // At 1.4 a tap is only 0.025 units from the zero point, about 4 ms early, so it is a sure
    // Perfect.
    tapShortTile(0, 1.4f);
    EXPECT_FALSE(engine::shown(feedback().comboText)) << "one tap is no combo yet";
    for (int i = 1; i < 4; ++i) {
        driver.step();
        tapShortTile(i, 1.4f);
    }
    EXPECT_EQ(combo(), 4);
    EXPECT_TRUE(engine::shown(feedback().comboText));
    EXPECT_EQ(feedback().comboText->text, "4");
    letATilePass(1);
    EXPECT_EQ(combo(), 0);
    EXPECT_EQ(run().misses, 1);
    // The miss clears the current combo but leaves the longest one of the run.
    EXPECT_EQ(run().maxCombo, 4);
    EXPECT_FALSE(engine::shown(feedback().comboText));
}

TEST_F(PlayFeedbackBoard, ATileForgivenUnderImmunityBreaksTheComboAndCountsInTheAccuracy) {
    startOnEmptyBoard();
    immune();
    tapShortTile(0, 1.4f);
    driver.step();
    tapShortTile(1, 1.4f);
    letATilePass(2);
    EXPECT_EQ(combo(), 0);
    EXPECT_EQ(run().forgiven, 1);
    EXPECT_EQ(run().misses, 0);
    EXPECT_EQ(run().maxCombo, 2);
    EXPECT_TRUE(home().started) << "the run goes on";
    // Two judged tiles and one forgiven: forgiven tiles count as dealt, which is what pulls the
    // accuracy down to 200 / 3.
    EXPECT_EQ(run().dealt(), 3);
    EXPECT_NEAR(run().accuracy(), 66.66f, 0.01f) << "two perfects of three tiles";
    driver.step();
    tapShortTile(3, 1.4f);
    EXPECT_EQ(combo(), 1) << "a new combo begins";
}

TEST_F(PlayFeedbackBoard, WithoutStrictTapsATapOnAnEmptyLaneLeavesTheCombo) {
    startOnEmptyBoard();
    tapShortTile(0, 1.4f);
    driver.step();
    tapShortTile(1, 1.4f);
    // Lane 3 has had no tile, and the point lies 3 units above the holder, so this tap can hit
    // nothing.
    driver.tap(9, screenOf(Vec2{BoardScene::LANE_X[3] + 0.6f, holderY() + 3}));
    driver.step();
    EXPECT_EQ(combo(), 2);
    EXPECT_EQ(run().misses + run().forgiven, 0);
}

TEST_F(StrictTaps, AStrictTapOnAnEmptyLaneIsAMissOrForgivenUnderImmunityAndBreaksTheComboEitherWay) {
    // The case without immunity comes first because its miss ends the run and the restart gives
    // the next pass a fresh start. Under immunity the run goes on, so no result panel would ever
    // appear to wait for, and the loop stops there.
    for (const bool immunity : {false, true}) {
        SCOPED_TRACE(immunity ? "immune" : "not immune");
        startOnEmptyBoard();
        if (immunity) immune();
        tapShortTile(0, 1.4f);
        driver.step();
        tapShortTile(1, 1.4f);
        driver.tap(9, screenOf(Vec2{BoardScene::LANE_X[3] + 0.6f, holderY() + 3}));
        driver.step();
        EXPECT_EQ(combo(), 0);
        EXPECT_EQ(run().forgiven, immunity ? 1 : 0);
        EXPECT_EQ(run().misses, immunity ? 0 : 1);
        if (immunity) break;
        ASSERT_TRUE(driver.runUntil([] { return engine::shown(Missed::instance->overPanel); }, 60)) << "the miss ends the run";
        Missed::instance->ButtonRestart();
        EXPECT_EQ(run().dealt(), 0) << "a restart starts the figures afresh";
        EXPECT_EQ(run().maxCombo, 0);
    }
}

TEST_F(FeedbackOff, SwitchedOffTheBoardSaysNothingOfTheTimingButStillCountsIt) {
    startOnEmptyBoard();
    // The same tap shows "early" when the words are on, so their absence here comes from the
    // switches.
    tapShortTile(0, 0.5f);
    EXPECT_FALSE(wordShown());
    EXPECT_FALSE(engine::shown(feedback().errorBar));
    EXPECT_EQ(marksShown(), 0);
    EXPECT_EQ(run().early, 1) << "the result still tells";
}
