/*
 * Feeds chart texts to SongData::Parse and compares the fields read, or the exact error message,
 * with what is expected. The texts come from fixture files, from the TestChart builder or from
 * literals in the case tables. Refusals name the key path of the offending value, so a test that
 * adds an entry also fixes the index in the message. Whether a chart has something to play is a
 * separate question, put to checkPlayable after a successful parse.
 */
#include "game/common/SongData.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "support/TestChart.h"

namespace quartet {
namespace {

using testing::TestChart;

// A file that can't be opened yields an empty string, not an error here, so a wrong fixture path
// shows up as a failed parse in the calling test.
std::string fixture(const std::string& name) {
    std::ifstream file(std::string(QUARTET_FIXTURES) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SongDataTest, ReadsAChartAsTheEditorWroteIt) {
    engine::Result<SongData> chart = SongData::Parse(fixture("chart.json"));
    ASSERT_TRUE(chart.ok()) << chart.error().message;
    EXPECT_EQ(chart->header, (SongDataHeader{12, 3, 7.5f, 3, "Medium", 5, 40}));
    EXPECT_EQ(chart->songName, "Morning Run");
    // The entries read as time, column and tileCount. The fifth has a tileCount of 0 and is still
    // expected in the list, so reading doesn't drop entries that create no tile.
    EXPECT_EQ(chart->tileData,
              (std::vector<TileData>{{4.0f, 0, 1}, {6.25f, 2, 1}, {8.5f, 3, 3}, {14.75f, 1, 1}, {17.0f, 0, 0}, {19.25f, 2, 2}}));
    EXPECT_EQ(chart->colorChange, (std::vector<ColorChangeData>{{5.5f}, {12.0f}}));
    EXPECT_EQ(chart->speed, 9.0f);
}

TEST(SongDataTest, ExtraEditorKeysReadExactlyAsWithoutThem) {
    engine::Result<SongData> plain = SongData::Parse(fixture("chart.json"));
    engine::Result<SongData> edited = SongData::Parse(fixture("chart_with_editor_keys.json"));
    ASSERT_TRUE(plain.ok()) << plain.error().message;
    ASSERT_TRUE(edited.ok()) << edited.error().message;
    // Whole charts are compared, so an extra key that disturbed a header field, a tile or a colour
    // change would show here.
    EXPECT_EQ(*edited, *plain);
}

TEST(SongDataTest, MissingKeysMakeAnEmptyChartAndDifficultyIsKeptAsText) {
    // Only the difficulty and the speed are set, and "easy" in lower case must come back
    // unchanged, not turned into a known level name.
    engine::Result<SongData> chart = SongData::Parse(TestChart().difficulty("easy").speed(4.5).json());
    ASSERT_TRUE(chart.ok()) << chart.error().message;
    EXPECT_TRUE(chart->tileData.empty());
    EXPECT_TRUE(chart->colorChange.empty());
    EXPECT_EQ(chart->header.difficultyLevel, "easy");
    EXPECT_EQ(chart->header.gemsToEarn, 0);
    EXPECT_EQ(chart->speed, 4.5f);
}

// One entry's lane and piece count, and whether a chart holding it is read.
struct LaneCase {
    int column;
    int tileCount;
    bool accepted;
};

// GoogleTest finds this overload by its name and uses it to describe the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const LaneCase& lane, std::ostream* out) { *out << "column " << lane.column << ", tileCount " << lane.tileCount; }

class SongDataLanes : public ::testing::TestWithParam<LaneCase> {};

// The entry under test sits second, after a valid tile, so the path must carry its index.
TEST_P(SongDataLanes, OnlyEntriesThatCreateATileMustBeInALane) {
    const LaneCase& lane = GetParam();
    engine::Result<SongData> chart = SongData::Parse(TestChart().tile(1, 0).tile(2, lane.column, lane.tileCount).json());
    if (lane.accepted) {
        ASSERT_TRUE(chart.ok()) << chart.error().message;
        // Index 1 is the entry under test; index 0 is the valid tile put before it.
        EXPECT_EQ(chart->tileData[1], (TileData{2, lane.column, lane.tileCount}));
    } else {
        ASSERT_FALSE(chart.ok());
        EXPECT_EQ(chart.error().message, fmt::format("tileData[1].column: {} is outside the lanes 0 to 3", lane.column));
    }
}

// GoogleTest allows only letters, digits and underscores in a parameterised test's name, so a
// minus sign is spelled out: -3 becomes "Minus3".
std::string signedName(int n) { return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n); }

// "Column3Tiles5", "ColumnMinus1Tiles2": the two numbers tell the cases apart.
std::string laneCaseName(const ::testing::TestParamInfo<LaneCase>& testInfo) {
    return "Column" + signedName(testInfo.param.column) + "Tiles" + signedName(testInfo.param.tileCount);
}

// The lane matters only when tileCount is above 0. Column 9 with 0 pieces and column -3 with -1
// are read, while column -1 with 2 pieces is refused. LANE_COUNT - 1 and LANE_COUNT stand on
// either side of the upper edge.
INSTANTIATE_TEST_SUITE_P(SongDataTest, SongDataLanes,
                         ::testing::Values(LaneCase{0, 1, true}, LaneCase{LANE_COUNT - 1, 5, true}, LaneCase{LANE_COUNT, 1, false},
                                         LaneCase{-1, 2, false}, LaneCase{5, 1, false}, LaneCase{9, 0, true}, LaneCase{-3, -1, true}),
                         laneCaseName);

// What a board holds is checked after the text is read; the largest counts still pass.
TEST(SongDataTest, CountsBeyondWhatABoardHoldsAreRefusedAtTheirKeyPath) {
    // Builds a chart in which just one thing can be too large. Lanes cycle through 0 to 3 so that
    // no column is refused first, and only the last entry gets the given tileCount: with 3 entries
    // the message must name tileData[2].
    auto chartWith = [](int entries, int tileCount, int gems) {
        TestChart chart;
        chart.gemsToEarn(gems).noTiles();
        for (int i = 0; i < entries; ++i) chart.tile(i, i % 4, i == entries - 1 ? tileCount : 1);
        return chart.json();
    };
    const struct {
        int entries, tileCount, gems;
        const char* message;  // empty when the chart is read
    } cases[] = {
        {SongData::MAX_ENTRIES, SongData::MAX_LONG_TILE_PIECES, SongData::MAX_GEMS, ""},
        {SongData::MAX_ENTRIES + 1, 1, 0, "tileData: 10001 entries are more than a chart may hold (at most 10000)"},
        {3, 30000, 0, "tileData[2].tileCount: 30000 pieces are more than a long tile may have (at most 64)"},
        {3, 1, 30000, "header.gemsToEarn: 30000 gems are more than a board lays out (at most 1000)"},
    };
    for (const auto& c : cases) {
        const engine::Result<SongData> chart = SongData::Parse(chartWith(c.entries, c.tileCount, c.gems));
        // An empty message marks a chart that must be read; there is no error to compare, so the
        // loop moves on.
        if (*c.message == 0) {
            EXPECT_TRUE(chart.ok()) << chart.error().message;
            continue;
        }
        ASSERT_FALSE(chart.ok()) << c.message;
        EXPECT_EQ(chart.error().message, c.message);
    }
}

// A chart with one value at or beyond the edge of its range, and the message it must give.
struct ValueCase {
    const char* name;  // the test name
    TestChart chart;
    const char* message;  // empty when the chart is read
};

// Prints the chart as JSON, so a failing case shows the text that was parsed.
void PrintTo(const ValueCase& value, std::ostream* out) { *out << value.chart.json(); }

class SongDataValues : public ::testing::TestWithParam<ValueCase> {};

// Gems reach the wallet and tiles the board as they stand, so both ends of every range are checked
// where the text is read, by the game and the checker alike.
TEST_P(SongDataValues, GemsAndTimesOutsideTheirRangeAreRefusedAtTheirKeyPath) {
    const ValueCase& value = GetParam();
    const engine::Result<SongData> chart = SongData::Parse(value.chart.json());
    if (*value.message == 0) {
        EXPECT_TRUE(chart.ok()) << chart.error().message;
        return;
    }
    ASSERT_FALSE(chart.ok()) << value.message;
    EXPECT_EQ(chart.error().message, value.message);
}

// A chart of one short tile at 0 and the speed of 6, for a case to add to.
TestChart oneTile() { return TestChart().speed(6).tile(0, 0); }

// The builder starts with one tile, so a tile added by a case is entry 1 and its message begins
// with tileData[1]. Times are checked even where tileCount is 0, unlike lanes: -3 is refused
// without a tile. The gem cases stand on both sides of 0 and of the limit, and at the ends of a
// 32-bit integer, where the message must still print the number unchanged.
INSTANTIATE_TEST_SUITE_P(
    SongDataTest, SongDataValues,
    ::testing::Values(
        ValueCase{"NoGems", oneTile().gemsToEarn(0).gemsToUnlock(0), ""},
        ValueCase{"MostGems", oneTile().gemsToEarn(SongData::MAX_GEMS).gemsToUnlock(SongData::MAX_GEMS), ""},
        ValueCase{"RewardBelow0", oneTile().gemsToEarn(-155), "header.gemsToEarn: -155 is below 0"},
        ValueCase{"RewardAtTheIntegerFloor", oneTile().gemsToEarn(-2147483648LL), "header.gemsToEarn: -2147483648 is below 0"},
        ValueCase{"RewardAboveTheLimit", oneTile().gemsToEarn(1001), "header.gemsToEarn: 1001 gems are more than a board lays out (at most 1000)"},
        ValueCase{"PriceBelow0", oneTile().gemsToUnlock(-1), "header.gemsToUnlock: -1 is below 0"},
        ValueCase{"PriceAboveTheLimit", oneTile().gemsToUnlock(1001), "header.gemsToUnlock: 1001 gems are more than a song may cost (at most 1000)"},
        ValueCase{"PriceAtTheIntegerCeiling", oneTile().gemsToUnlock(2147483647),
                  "header.gemsToUnlock: 2147483647 gems are more than a song may cost (at most 1000)"},
        ValueCase{"TimeBelow0", oneTile().tile(-0.25, 1, 2), "tileData[1].time: -0.25 is below 0"},
        ValueCase{"TimeBelow0WithoutATile", oneTile().tile(-3, 1, 0), "tileData[1].time: -3 is below 0"},
        // An entry without a tile still counts toward the song's tiles: the chart is read, the song never completes.
        ValueCase{"EntriesWithoutATile", oneTile().tile(2, 1, 0).tile(3, 2, -4), ""}),
    [](const ::testing::TestParamInfo<ValueCase>& testInfo) { return std::string(testInfo.param.name); });

// Parsing and playability are kept apart: each text here must parse, and only checkPlayable may
// turn it down. One entry with a tileCount above 0 is enough to pass, as the third case shows with
// counts 0 and 1.
TEST(SongDataTest, AChartWithNothingToPlayIsRefusedByThePlayableCheck) {
    const struct {
        std::string text;
        const char* message;  // empty when there is something to play
    } cases[] = {
        {TestChart().noTiles().json(), "tileData: the chart has no entries, so there is nothing to play"},
        {TestChart().tile(1, 0, 0).tile(2, 1, -2).json(), "tileData: every entry's tileCount is 0 or less, so there is nothing to play"},
        {TestChart().tile(1, 0, 0).tile(2, 1, 1).json(), ""},
    };
    for (const auto& c : cases) {
        const engine::Result<SongData> chart = SongData::Parse(c.text);
        ASSERT_TRUE(chart.ok()) << chart.error().message << " (the board itself starts such a chart)";
        const engine::Result<void> playable = chart->checkPlayable();
        // A playable chart is mapped to an empty string, so one comparison covers both outcomes
        // and the table's empty message means success.
        EXPECT_EQ(playable.ok() ? std::string() : playable.error().message, c.message) << c.text;
    }
}

// The text is kept as a literal because these charts are malformed or wrongly typed.
struct BadChartCase {
    const char* name;  // the test name
    const char* text;
    const char* message;
};

void PrintTo(const BadChartCase& badChart, std::ostream* out) { *out << badChart.text; }

class SongDataBadCharts : public ::testing::TestWithParam<BadChartCase> {};

TEST_P(SongDataBadCharts, AreRefusedWithWhatAndWhere) {
    engine::Result<SongData> chart = SongData::Parse(GetParam().text);
    ASSERT_FALSE(chart.ok());
    EXPECT_EQ(chart.error().message, GetParam().message);
}

// The first and last cases fail as JSON, and the three between are valid JSON with a value of the
// wrong type. "CutShort" stops inside a key and must be told apart from misplaced punctuation, so
// a partly received chart gets its own message.
INSTANTIATE_TEST_SUITE_P(SongDataTest, SongDataBadCharts,
                         ::testing::Values(BadChartCase{"HtmlPage", "<html>503</html>",
                                                      "not JSON: misplaced or missing commas, colons, quotes, braces or brackets"},
                                         BadChartCase{"ColumnAsString", R"({"tileData":[{"time":1,"column":"2","tileCount":1}]})",
                                                      "tileData[0].column: expected an integer, found a string"},
                                         BadChartCase{"GemsWithAFraction", R"({"header":{"gemsToEarn":2.5}})",
                                                      "header.gemsToEarn: expected an integer, found a number with a fraction or exponent"},
                                         BadChartCase{"TilesAsAnObject", R"({"tileData":{"time":1}})",
                                                      "tileData: expected an array, found an object"},
                                         BadChartCase{"CutShort", R"({"header":{"tap":1},"tileData":[{"time":1,"col)",
                                                      "the text ends before the JSON is complete"}),
                         [](const ::testing::TestParamInfo<BadChartCase>& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace quartet
