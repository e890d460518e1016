// The run's accuracy, median offset and spread, and the song's bests kept only when better.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/board/RunSummary.h"
#include "game/board/SongBests.h"

using namespace quartet;

// The points are 100 for a Perfect, 80 for a Great and 60 for a Good, divided by touched plus
// missed plus forgiven tiles. One of each with one miss gives 240 / 4 = 60, held as 6000
// hundredths. With no tiles at all the result is 0.
TEST(RunSummary, AccuracyIsTheShareOfTheJudgementPointsTheDealtTilesCouldHaveEarned) {
    struct Case {
        const char* what;
        int perfect, great, good, touched, misses, forgiven;
        int hundredths;
    };
    const Case cases[] = {
        {"every tile perfect", 10, 0, 0, 10, 0, 0, 10000},
        {"a great weighs 80", 8, 2, 0, 10, 0, 0, 9600},
        {"a good weighs 60, a miss 0", 1, 1, 1, 3, 1, 0, 6000},
        {"a long tile let go is touched, never judged: 0", 1, 0, 0, 2, 0, 0, 5000},
        {"a forgiven tile weighs as a miss", 2, 0, 0, 2, 0, 2, 5000},
        {"rounded down: only a faultless run is 100 %", 299, 1, 0, 300, 0, 0, 9993},
        {"two thirds", 2, 0, 0, 3, 0, 0, 6666},
        {"a run that dealt with nothing", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunSummary run;
        run.perfect = c.perfect;
        run.great = c.great;
        run.good = c.good;
        run.touched = c.touched;
        run.misses = c.misses;
        run.forgiven = c.forgiven;
        EXPECT_EQ(run.accuracyHundredths(), c.hundredths);
        // The float is made from the rounded-down hundredths, so two thirds reads 66.66 and not
        // 66.67.
        EXPECT_FLOAT_EQ(run.accuracy(), static_cast<float>(c.hundredths) / 100);
    }
}

TEST(RunSummary, TheMedianAndSpreadOfTheOffsetsInMilliseconds) {
    RunSummary run;
    EXPECT_FALSE(run.medianOffsetMs()) << "no tap, no median";
    EXPECT_EQ(run.spreadMs(), 0);
    run.offsets = {0.030f, -0.010f, 0.020f};
    EXPECT_NEAR(*run.medianOffsetMs(), 20, 1e-3);
    // The squared distances from the mean sum to about 866.7; divided by all three taps, not two,
    // that is 288.9, whose root is 16.997.
    EXPECT_NEAR(run.spreadMs(), 16.997f, 1e-2) << "the standard deviation about the mean (13.3 ms)";
    run.offsets.push_back(-0.040f);
    // Sorted, the offsets are -40, -10, 20 and 30 ms, so the median is (-10 + 20) / 2 = 5. They
    // are stored in tap order, so the median can't rely on their positions.
    EXPECT_NEAR(*run.medianOffsetMs(), 5, 1e-3) << "an even count takes the middle two";
}

TEST(SongBests, EachBestIsStoredOnlyWhenTheRunBeatsIt) {
    engine::Log log;
    log.setSink({});
    engine::SettingsStore store = engine::SettingsStore::inMemory(log);
    EXPECT_EQ(SongBests::read(store, "Alpha"), (SongBests{})) << "a song no run has finished";

    // The values are score, accuracy in hundredths of a percent, and combo.
    SongBests::storeBetter(store, "Alpha", {900, 9500, 40});
    EXPECT_EQ(SongBests::read(store, "Alpha"), (SongBests{900, 9500, 40})) << "the first run sets every best";
    EXPECT_EQ(store.getInt("Best ScoreAlpha"), 900) << "keys of their own, the song's name after them";
    EXPECT_EQ(store.getInt("Best AccuracyAlpha"), 9500);
    EXPECT_EQ(store.getInt("Best ComboAlpha"), 40);

    // Mixed on purpose: the score is better, the accuracy worse and the combo equal, so only the
    // score may change.
    SongBests::storeBetter(store, "Alpha", {1200, 9000, 40});
    EXPECT_EQ(SongBests::read(store, "Alpha"), (SongBests{1200, 9500, 40})) << "each best on its own";
    SongBests::storeBetter(store, "Alpha", {100, 100, 3});
    EXPECT_EQ(SongBests::read(store, "Alpha"), (SongBests{1200, 9500, 40})) << "a worse run lowers nothing";
    EXPECT_FLOAT_EQ(SongBests::read(store, "Alpha").accuracy(), 95);
    EXPECT_EQ(SongBests::read(store, "Beta"), (SongBests{})) << "each song its own";
}
