/*
 * Checks the sums behind practice without starting the game. Small charts are built in memory;
 * TileDensity sorts their tiles into equal slices of song time, and PracticeRun turns a chosen
 * second into a first entry and a starting time. An entry's song time is its place divided by the
 * chart's speed, so the expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/menu/PracticeRun.h"
#include "game/menu/TileDensity.h"

using namespace quartet;

namespace {

// A chart at 2 units a second with entries at the given places (world units) and piece counts.
SongData chartOf(std::vector<TileData> entries, float speed = 2) {
    SongData chart;
    chart.speed = speed;
    chart.tileData = std::move(entries);
    return chart;
}

}  // namespace

TEST(TileDensity, CountsEachTileInTheSliceOfItsSongTime) {
    struct Case {
        const char* what;
        std::vector<TileData> entries;
        float speed;
        std::vector<int> expected;  // four slices of the first 8 s
    };
    // Four slices over 8 s are 2 s wide, and at speed 2 a place is halved to get its second. Place
    // 3.99 is 1.995 s, in slice 0; place 4 is 2 s and opens slice 1; 16.5 is 8.25 s, past the end.
    const std::vector<Case> cases{
        {"one tile a slice", {{0, 0, 1}, {4, 1, 1}, {8, 2, 1}, {12, 3, 1}}, 2, {1, 1, 1, 1}},
        {"a slice's lower edge belongs to it", {{3.99f, 0, 1}, {4, 1, 1}}, 2, {1, 1, 0, 0}},
        {"a long tile counts once, at its start", {{2, 0, 5}}, 2, {1, 0, 0, 0}},
        {"an entry of no pieces is no tile", {{2, 0, 0}, {2, 1, -1}}, 2, {0, 0, 0, 0}},
        {"a tile at the end is in the last slice, one after it in none", {{16, 0, 1}, {16.5f, 1, 1}}, 2, {0, 0, 0, 1}},
        {"a chart that never moves has no song times", {{4, 0, 1}}, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(TileDensity::count(chartOf(c.entries, c.speed), 4, 8), c.expected) << c.what;
    EXPECT_EQ(TileDensity::count(chartOf({{4, 0, 1}}), 0, 8), std::vector<int>{}) << "no slices";
    EXPECT_EQ(TileDensity::count(chartOf({{4, 0, 1}}), 2, 0), (std::vector<int>{0, 0})) << "a song of no length";
}

TEST(PracticeRun, PlaysTheEntriesFromItsPointAfterALeadInThatNeverStartsBeforeTheSong) {
    const SongData chart = chartOf({{2, 0, 1}, {6, 1, 1}, {10, 2, 3}, {14, 3, 1}});  // at 1, 3, 5 and 7 s
    struct Case {
        double start;
        std::size_t first;
        double runStart;
    };
    // The first entry is the one at or after the point, and the run starts 2 s earlier but not
    // below 0: 5.5 s gives entry 3, at 7 s, and a start at 3.5 s. From 9 s no entry is left, so
    // the index is 4, the chart's size.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{1.01, 1, 0}, Case{3, 1, 1}, Case{5.5, 3, 3.5}, Case{7, 3, 5}, Case{9, 4, 7}}) {
        const PracticeRun run{c.start, 80};
        EXPECT_EQ(run.firstEntry(chart), c.first) << "from " << c.start << " s";
        EXPECT_DOUBLE_EQ(run.runStartSeconds(), c.runStart) << "from " << c.start << " s";
    }
    EXPECT_DOUBLE_EQ(PracticeRun::lastEntrySeconds(chart), 7);
    EXPECT_DOUBLE_EQ(PracticeRun::lastEntrySeconds(chartOf({})), 0);
    EXPECT_FLOAT_EQ((PracticeRun{0, 55}).speed(), 0.55f);
}

TEST(PracticeRun, TakesSpeedsFrom50To100PercentInStepsOf5) {
    for (int percent : {50, 55, 70, 95, 100}) EXPECT_TRUE(PracticeRun::validPercent(percent)) << percent;
    for (int percent : {45, 49, 52, 72, 101, 105, 0, -50}) EXPECT_FALSE(PracticeRun::validPercent(percent)) << percent;
}

TEST(PracticeRun, NoneOutsideTheWholeGame) {
    EXPECT_EQ(PracticeRun::ofThisRun(), nullptr);
    EXPECT_EQ(PracticeRun::boardTimeScale(), 1);
}
