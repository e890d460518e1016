/*
 * Feeds charts as JSON text to ChartChecker and checks which problems and warnings come back, word
 * for word. Most charts are the clean one with a single change, so a report of exactly one line
 * shows that the change was noticed and nothing else was. Problems make a chart unclean; warnings
 * leave it clean and with its summary. The last test runs the demo songs through the same check
 * against the real length of their music.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SongdbFolders.h"
#include "engine/audio/OggVorbis.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"
#include "game/common/SongData.h"
#include "tools/songdb/ChartChecker.h"
#include "tools/songdb/SongFolder.h"

using namespace quartet;
using namespace quartet::songdb;

namespace {

// Three short tiles one piece apart in three lanes, a long tile above them, two cues, two gems.
SongData cleanChart() {
    // Many expected messages depend on these numbers. A piece is 2.4 high here, so the entries
    // touch without overlapping, and the long tile of two pieces reaches from 7.2 to 12.0. Speed
    // 2.4 turns a time into seconds: 7.2 / 2.4 = 3.00 s.
    SongData chart;
    chart.header.difficultyLevel = "Easy";
    chart.header.gemsToEarn = 2;
    chart.speed = 2.4f;
    chart.tileData = {{0, 0, 1}, {2.4f, 1, 1}, {4.8f, 2, 1}, {7.2f, 0, 2}};
    chart.colorChange = {{1}, {3}};
    return chart;
}

// Each call starts from a new clean chart, so cases cannot affect one another. The result is text
// because the checker takes the file's content, not a parsed chart.
std::string chartWith(const std::function<void(SongData&)>& change) {
    SongData chart = cleanChart();
    change(chart);
    return engine::writeJson(chart);
}

struct BadChart {
    const char* name;
    std::string text;
    // Left empty where the length of the music plays no part in the case.
    std::optional<double> musicSeconds;
    std::string problem;  // the one line the checker must report
};

class ChartCheckerBadChart : public ::testing::TestWithParam<BadChart> {};

TEST_P(ChartCheckerBadChart, ReportsTheProblemAtItsKeyPath) {
    const ChartReport report = ChartChecker::check(GetParam().text, GetParam().musicSeconds);
    // Compares the whole list, so a second problem caused by the same fault fails the case as
    // well.
    EXPECT_EQ(report.problems, std::vector<std::string>{GetParam().problem});
    EXPECT_EQ(report.warnings, std::vector<std::string>{}) << "a problem is not said twice";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartCheckerBadChart,
    ::testing::Values(
        BadChart{"NotJson", "tiles: none", {}, "not JSON: a word other than true, false or null"},
        BadChart{"NotAChart", "[1, 2]", {}, "the root: expected an object, found an array"},
        BadChart{"WrongType", R"({"tileData":[{"time":0,"column":"left","tileCount":1}],"speed":1})", {},
                 "tileData[0].column: expected an integer, found a string"},
        BadChart{"LaneAbove", chartWith([](SongData& c) { c.tileData[1].column = 4; }), {},
                 "tileData[1].column: 4 is outside the lanes 0 to 3"},
        BadChart{"LaneBelow", chartWith([](SongData& c) { c.tileData[2].column = -1; }), {},
                 "tileData[2].column: -1 is outside the lanes 0 to 3"},
        BadChart{"NoTileFromEntry", chartWith([](SongData& c) { c.tileData[2].tileCount = 0; }), {},
                 "tileData[2].tileCount: 0 makes no tile, so the song can never complete"},
        BadChart{"NoEntries", chartWith([](SongData& c) {
                     c.tileData.clear();
                     // Without this the clean chart's 2 gems would outnumber its entries, a second
                     // fault besides the empty list.
                     c.header.gemsToEarn = 0;
                 }), {},
                 "tileData: the chart has no entries, so the song can never complete"},
        BadChart{"OutOfTimeOrder", chartWith([](SongData& c) { c.tileData[2].time = 1; }), {},
                 "tileData[2].time: 1 comes before the previous entry's 2.4"},
        BadChart{"TwoTilesInOnePlace", chartWith([](SongData& c) { c.tileData[1] = {0, 0, 1}; }), {},
                 "tileData[1].time: 0 overlaps tileData[0], which reaches 2.4 in lane 0"},
        BadChart{"LongTileCoversTheNext",
                 chartWith([](SongData& c) { c.tileData = {{0, 3, 3}, {4.8f, 3, 1}}; }), {},
                 "tileData[1].time: 4.8 overlaps tileData[0], which reaches 7.2 in lane 3"},
        BadChart{"NegativeGems", chartWith([](SongData& c) { c.header.gemsToEarn = -1; }), {}, "header.gemsToEarn: -1 is below 0"},
        BadChart{"GemsBeyondTheLimitOnAShortChart", chartWith([](SongData& c) { c.header.gemsToEarn = SongData::MAX_GEMS + 1; }), {},
                 "header.gemsToEarn: 1001 gems are more than a board lays out (at most 1000)"},
        BadChart{"NegativePrice", chartWith([](SongData& c) { c.header.gemsToUnlock = -10; }), {},
                 "header.gemsToUnlock: -10 is below 0"},
        BadChart{"PriceBeyondTheLimit", chartWith([](SongData& c) { c.header.gemsToUnlock = 2147483647; }), {},
                 "header.gemsToUnlock: 2147483647 gems are more than a song may cost (at most 1000)"},
        BadChart{"FirstTileBeforeTheStart", chartWith([](SongData& c) { c.tileData[0].time = -0.5f; }), {},
                 "tileData[0].time: -0.5 is below 0"},
        BadChart{"NoSpeed", chartWith([](SongData& c) { c.speed = 0; }), 10.0,
                 "speed: 0 does not scroll the board; it must be above 0"},
        BadChart{"LongTileTooLong", chartWith([](SongData& c) { c.tileData.back().tileCount = 30000; }), {},
                 "tileData[3].tileCount: 30000 pieces are more than a long tile may have (at most 64)"},
        BadChart{"TooManyEntries",
                 chartWith([](SongData& c) {
                     c.tileData.clear();
                     // The <= makes one entry more than the limit, 10001 instead of 10000. Steps
                     // of 2.4 and changing lanes keep the entries in order and apart, so their
                     // number is the only fault.
                     for (int i = 0; i <= SongData::MAX_ENTRIES; ++i) c.tileData.push_back({2.4f * static_cast<float>(i), i % LANE_COUNT, 1});
                 }),
                 {}, "tileData: 10001 entries are more than a chart may hold (at most 10000)"},
        BadChart{"TooManyGems",
                 chartWith([](SongData& c) {
                     c.tileData.clear();
                     // 2000 entries are more than the 1001 gems, so the gems break the limit of a
                     // board but not the number of entries. The short-chart case above covers both
                     // at once.
                     for (int i = 0; i < 2000; ++i) c.tileData.push_back({2.4f * static_cast<float>(i), i % LANE_COUNT, 1});
                     c.header.gemsToEarn = 1001;
                 }),
                 {}, "header.gemsToEarn: 1001 gems are more than a board lays out (at most 1000)"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// What plays, but likely not as the song maker meant, is a warning: the chart stays clean and
// gets its summary.
struct SuspiciousChart {
    // Also becomes the name of the test case, so it must be unique in its list and hold only
    // letters, digits or underscores.
    const char* name;
    std::string text;
    // Only the case about the end of the music sets this: its last entry comes at 3.00 s, after
    // 2.5 s of music.
    std::optional<double> musicSeconds;
    std::string warning;  // the one line the checker must report
};

class ChartCheckerSuspiciousChart : public ::testing::TestWithParam<SuspiciousChart> {};

TEST_P(ChartCheckerSuspiciousChart, WarnsAtTheKeyPathAndKeepsTheChartClean) {
    const ChartReport report = ChartChecker::check(GetParam().text, GetParam().musicSeconds);
    EXPECT_EQ(report.warnings, std::vector<std::string>{GetParam().warning});
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(report.clean()) << report.problems.front();
    // The cases keep the clean chart's four entries, and the long tile counts as one tile, not as
    // two pieces.
    EXPECT_EQ(report.summary.tiles, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartCheckerSuspiciousChart,
    ::testing::Values(
        SuspiciousChart{"AfterTheMusic", engine::writeJson(cleanChart()), 2.5,
                        "tileData[3].time: 7.2 comes 3.00 s into the song, after the music ends at 2.50 s"},
        SuspiciousChart{"CuesOutOfOrder", chartWith([](SongData& c) { c.colorChange = {{3}, {1}}; }), {},
                        "colorChange[1].changeTime: 1 comes before the previous cue's 3"},
        SuspiciousChart{"MoreGemsThanEntries", chartWith([](SongData& c) { c.header.gemsToEarn = 5; }), {},
                        "header.gemsToEarn: 5 gems to earn, but the chart has only 4 entries to hold them"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ChartChecker, ReportsEveryProblemAndEveryWarningOfAChartApart) {
    const std::string text = chartWith([](SongData& c) {
        c.tileData[0].column = 7;
        c.tileData[1].tileCount = -1;
        // Breaks two rules at once, below 0 and earlier than entry 2 at 4.8, so entry 3 appears
        // twice in the expected problems.
        c.tileData[3].time = -1;
        c.colorChange = {{2}, {0}};
        c.header.gemsToEarn = 9;
        c.header.gemsToUnlock = -155;
    });
    // No length of music is given, so nothing is said about entries after its end.
    const ChartReport report = ChartChecker::check(text);
    // The order is part of the check: values below 0 come first, then the faults found entry by
    // entry. That is why entry 3 both opens and closes the list.
    EXPECT_EQ(report.problems, (std::vector<std::string>{
                                   "tileData[3].time: -1 is below 0",
                                   "header.gemsToUnlock: -155 is below 0",
                                   "tileData[0].column: 7 is outside the lanes 0 to 3",
                                   "tileData[1].tileCount: -1 makes no tile, so the song can never complete",
                                   "tileData[3].time: -1 comes before the previous entry's 4.8",
                               }));
    EXPECT_EQ(report.warnings, (std::vector<std::string>{
                                   "colorChange[1].changeTime: 0 comes before the previous cue's 2",
                                   "header.gemsToEarn: 9 gems to earn, but the chart has only 4 entries to hold them",
                               }));
}

TEST(ChartChecker, FlagsAChartWithNothingToPlay) {
    const std::string text = chartWith([](SongData& c) {
        // Covers both 0 and a negative count. Neither makes a tile, though the list itself is not
        // empty, so the message differs from the one for a chart without entries.
        c.tileData = {{0, 0, 0}, {2.4f, 1, -1}};
        c.header.gemsToEarn = 0;
    });
    // The line about the whole chart comes first, followed by one for each entry at fault.
    EXPECT_EQ(ChartChecker::check(text).problems, (std::vector<std::string>{
                                                      "tileData: every entry's tileCount is 0 or less, so there is nothing to play",
                                                      "tileData[0].tileCount: 0 makes no tile, so the song can never complete",
                                                      "tileData[1].tileCount: -1 makes no tile, so the song can never complete",
                                                  }));
}

// Tiles side by side at one height, and tiles that meet edge to edge in one lane, are fine.
TEST(ChartChecker, CleanChartGetsItsSummary) {
    // The new tile spans 9.6 to 12.0 beside the long tile's 7.2 to 12.0. They share a height but
    // not a lane, so this is no overlap.
    const std::string text = chartWith([](SongData& c) { c.tileData.push_back({9.6f, 3, 1}); });
    const ChartReport report = ChartChecker::check(text, 30.0);
    ASSERT_TRUE(report.clean()) << report.problems.front();
    EXPECT_EQ(report.summary.tiles, 5);
    EXPECT_EQ(report.summary.longTiles, 1);
    // The chart ends at 12.0, and 12.0 / 2.4 = 5.0 s; 5 tiles in 5.0 s give 1.00 notes per second.
    // The length comes from the chart, not from the 30 s of music passed in.
    EXPECT_EQ(report.summary.line(), "5 tiles, 1 long tiles, 5.0 s, 1.00 notes per second");
}

TEST(ChartChecker, EveryDemoSongIsClean) {
    int songs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(quartet::testing::DEMO_SONGS)) {
        SCOPED_TRACE(entry.path().string());
        const auto text = engine::readTextFile(entry.path() / SongFolder::CHART_FILE);
        const auto music = engine::loadOggVorbisFile(entry.path() / SongFolder::MUSIC_FILE);
        // Stops at a chart or music file that cannot be read, since both results are dereferenced
        // below.
        ASSERT_TRUE(text.ok() && music.ok());
        const ChartReport report = ChartChecker::check(*text, (*music)->length());
        EXPECT_TRUE(report.clean()) << report.problems.front();
        // clean() looks at problems only, so the warnings need a check of their own.
        EXPECT_EQ(report.warnings, std::vector<std::string>{});
        EXPECT_GT(report.summary.tiles, 0);
        ++songs;
    }
    // Without the count, an empty folder would pass, as the loop would check nothing. Adding or
    // removing a demo song means changing this number.
    EXPECT_EQ(songs, 6);
}

}  // namespace
