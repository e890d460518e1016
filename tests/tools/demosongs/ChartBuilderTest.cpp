#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/json/JsonWriter.h"
#include "game/common/SongData.h"
#include "tools/demosongs/ChartBuilder.h"
#include "tools/demosongs/Songbook.h"

using namespace quartet;
using namespace quartet::demosongs;

// A song is printed by its number, beside Melody where the test framework looks: a title may hold
// letters beyond ASCII.
namespace quartet::demosongs {
void PrintTo(const Melody& melody, std::ostream* out) { *out << "UID " << melody.UID; }
}  // namespace quartet::demosongs

namespace {

// Every tile in one lane ends before the next one in that lane begins.
void expectNoOverlap(const SongData& song) {
    std::array<std::vector<TileData>, LANE_COUNT> lanes;
    for (const TileData& t : song.tileData) lanes[static_cast<std::size_t>(t.column)].push_back(t);
    for (const auto& lane : lanes)
        for (std::size_t i = 1; i < lane.size(); ++i)
            EXPECT_GE(lane[i].time, lane[i - 1].time + ChartBuilder::TILE_HEIGHT * lane[i - 1].tileCount - ChartBuilder::EDGE_TOLERANCE)
                << "lane " << lane[i].column << " at " << lane[i].time;
}

class EverySong : public ::testing::TestWithParam<Melody> {};

TEST_P(EverySong, ChartIsPlayableAndFollowsTheTune) {
    const Melody& melody = GetParam();
    const BuiltChart chart = ChartBuilder::build(melody);
    const SongData& song = chart.song;

    const auto parsed = SongData::Parse(engine::writeJson(song));
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    EXPECT_EQ(*parsed, song);

    ASSERT_GE(song.tileData.size(), 20u);
    ASSERT_EQ(chart.notes.size(), song.tileData.size());
    EXPECT_GE(song.speed, 5.0f);
    EXPECT_LE(song.speed, 8.0f);
    expectNoOverlap(song);

    int longTiles = 0, rising = 0, risingRight = 0, falling = 0, fallingLeft = 0;
    for (std::size_t i = 0; i < song.tileData.size(); ++i) {
        const TileData& t = song.tileData[i];
        const TimedNote& n = chart.notes[i];
        EXPECT_GE(t.column, 0);
        EXPECT_LT(t.column, LANE_COUNT);
        EXPECT_NEAR(t.time, n.onset * song.speed, 1e-3) << "tile " << i;
        if (t.tileCount > 1) ++longTiles;
        if (i == 0) continue;
        const TileData& before = song.tileData[i - 1];
        EXPECT_NE(t.column, before.column) << "tiles " << i - 1 << " and " << i << " share a lane";
        EXPECT_GE(n.onset - chart.notes[i - 1].onset, ChartBuilder::MIN_NOTE_GAP) << "tile " << i;
        if (n.pitch > chart.notes[i - 1].pitch) {
            ++rising;
            if (t.column > before.column) ++risingRight;
        }
        if (n.pitch < chart.notes[i - 1].pitch) {
            ++falling;
            if (t.column < before.column) ++fallingLeft;
        }
        // A long tile covers its held note, and no more than one piece beyond it.
        if (before.tileCount > 1) {
            const double held = std::min(chart.notes[i - 1].duration, n.onset - chart.notes[i - 1].onset);
            EXPECT_GE(held, ChartBuilder::HELD_NOTE);
            EXPECT_EQ(before.tileCount, static_cast<int>(std::ceil(held * song.speed / ChartBuilder::TILE_HEIGHT - 1e-3)));
        }
    }
    EXPECT_GE(longTiles, 3);
    EXPECT_GT(risingRight * 10, rising * 6) << risingRight << " of " << rising << " rising steps move right";
    EXPECT_GT(fallingLeft * 10, falling * 6) << fallingLeft << " of " << falling << " falling steps move left";

    ASSERT_GE(song.colorChange.size(), 3u);
    for (std::size_t i = 0; i < song.colorChange.size(); ++i) {
        EXPECT_GT(song.colorChange[i].changeTime, i ? song.colorChange[i - 1].changeTime : 0.0f);
        EXPECT_LT(song.colorChange[i].changeTime, chart.notes.back().onset);
    }
    EXPECT_EQ(song.header.difficultyLevel, melody.difficultyLevel);
    EXPECT_GE(song.header.gemsToEarn, 5);
    EXPECT_LE(song.header.gemsToEarn, 30);
    EXPECT_EQ(song.songName, melody.songName);
}

INSTANTIATE_TEST_SUITE_P(Songbook, EverySong, ::testing::ValuesIn(Songbook::all()),
                         [](const ::testing::TestParamInfo<Melody>& song) { return "UID" + song.param.UID; });

TEST(Songbook, SongsDifferInLookDifficultyAndPrice) {
    const std::vector<Melody> songs = Songbook::all();
    ASSERT_GE(songs.size(), 5u);
    int free = 0;
    std::vector<std::string> levels;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        EXPECT_EQ(songs[i].UID, std::to_string(1001 + i));
        free += songs[i].gemsToUnlock == 0 ? 1 : 0;
        levels.push_back(songs[i].difficultyLevel);
        const double seconds = songs[i].tuneNotes().back().onset;
        EXPECT_GE(seconds, 30.0) << songs[i].songName;
        EXPECT_LE(seconds, 60.0) << songs[i].songName;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(songs[i].icon.motif, songs[j].icon.motif);
    }
    EXPECT_EQ(free, 2);
    for (const char* level : {"Easy", "Medium", "Hard"}) EXPECT_NE(std::count(levels.begin(), levels.end(), level), 0) << level;
}

// A run of notes faster than a finger can tap, a repeated pitch, a long held note and a climb to the edge.
Melody sketch() {
    Melody m;
    m.UID = "9001";
    m.songName = "Sketch";
    m.beatsPerMinute = 150;  // speed 6
    m.beatsPerBar = 4;
    m.barsPerColorChange = 1;
    m.tune = {note("C4", 1), note("D4", 0.25f), note("E4", 0.25f), note("F4", 0.5f), note("F4", 1), note("G4", 3),   note("A4", 1),
              note("B4", 1), note("C5", 1),     note("D5", 1),     note("E5", 1),    note("R", 1),  note("C4", 2.5f)};
    return m;
}

TEST(ChartBuilder, MergesFastNotesStepsOffRepeatsAndStretchesHeldNotes) {
    const BuiltChart chart = ChartBuilder::build(sketch());
    const auto& tiles = chart.song.tileData;
    // D4 comes 0.4 s after C4 and keeps its tile; E4 follows D4 by 0.1 s and folds into it.
    ASSERT_EQ(tiles.size(), 11u);
    EXPECT_EQ(chart.notes[1].pitch, note("D4", 1).pitch);
    EXPECT_EQ(chart.notes[2].pitch, note("F4", 1).pitch);
    EXPECT_FLOAT_EQ(chart.song.speed, 6.0f);
    EXPECT_NE(tiles[3].column, tiles[2].column);  // the repeated F4
    EXPECT_EQ(tiles[4].tileCount, 3);             // G4: three beats of 0.4 s, 2.4 units each
    EXPECT_EQ(tiles[10].tileCount, 3);            // the last C4: 2.5 beats round up to three pieces
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (i != 4 && i != 10) {
            EXPECT_EQ(tiles[i].tileCount, 1) << "tile " << i;
        }
    }
    expectNoOverlap(chart.song);
    EXPECT_EQ(chart.song.colorChange.size(), 2u);  // a cue every bar (beats 4 and 8) before the last note at beat 12
}

TEST(ChartBuilder, NoteWithEveryOtherLaneStillCoveredIsHeardButNotTapped) {
    Melody m = sketch();
    m.beatsPerMinute = 100;  // speed 4: a tile stays 0.6 s under the finger
    m.tune = {note("C4", 1), note("D4", 0.31f), note("E4", 0.31f), note("F4", 0.31f), note("G4", 0.31f), note("A4", 2)};
    const BuiltChart chart = ChartBuilder::build(m);
    // When G4 comes, C4's long tile, D4 and E4 still cover three lanes and F4 holds the fourth.
    ASSERT_EQ(chart.notes.size(), 5u);
    EXPECT_EQ(chart.notes[3].pitch, note("F4", 1).pitch);
    EXPECT_EQ(chart.notes[4].pitch, note("A4", 1).pitch);
    EXPECT_EQ(chart.song.tileData[0].tileCount, 2);
    expectNoOverlap(chart.song);
}

TEST(ChartBuilder, EmptyTuneGivesAnEmptyChart) {
    Melody m = sketch();
    m.tune = {note("R", 4)};
    const BuiltChart chart = ChartBuilder::build(m);
    EXPECT_TRUE(chart.song.tileData.empty());
    EXPECT_TRUE(chart.song.colorChange.empty());
    EXPECT_TRUE(SongData::Parse(engine::writeJson(chart.song)).ok());
}

}  // namespace
