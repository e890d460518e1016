#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "e2e/ProgramRun.h"
#include "engine/audio/OggVorbis.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"
#include "game/charting/ChartMaker.h"
#include "game/charting/SongCharter.h"
#include "game/scenes/BoardScene.h"
#include "support/ScratchFolder.h"
#include "tools/demosongs/Songbook.h"
#include "tools/songdb/ChartChecker.h"

using namespace quartet;
using engine::MusicAnalysis;
using engine::Onset;

namespace {

constexpr ChartLevel LEVELS[] = {ChartLevel::Easy, ChartLevel::Medium, ChartLevel::Hard};

// A note onset as the analysis reports one.
Onset noteAt(double seconds, float pitch, int voices = 1, float sustain = 0.2f) {
    Onset o;
    o.seconds = seconds, o.strength = 5, o.tonality = 0.8f, o.persistence = 0.9f, o.pitch = pitch, o.voices = voices;
    o.sustain = sustain, o.loudness = -10;
    return o;
}

// Music at 120 beats a minute with a note on every eighth of `seconds`.
MusicAnalysis eighths(double seconds, int voices) {
    MusicAnalysis music;
    music.seconds = seconds, music.peakLevel = -3, music.beatsPerMinute = 120;
    for (double t = 0; t < seconds; t += 0.5) music.beats.push_back(t);
    for (int i = 0; i * 0.25 < seconds - 0.3; ++i) music.onsets.push_back(noteAt(i * 0.25, 60.0f + static_cast<float>(i % 7), voices));
    return music;
}

// The distinct tap times of a chart, in seconds.
std::vector<double> tapTimes(const SongData& chart) {
    std::vector<double> times;
    for (const TileData& t : chart.tileData)
        if (times.empty() || t.time / chart.speed - times.back() > 1e-6) times.push_back(t.time / chart.speed);
    return times;
}

// Checks what every chart of every level must keep to.
void expectLevelRules(const SongData& chart, ChartLevel level, const std::string& what) {
    const LevelRules& rules = LevelRules::of(level);
    EXPECT_EQ(chart.header.difficultyLevel, rules.difficultyLevel) << what;
    const std::vector<double> taps = tapTimes(chart);
    for (std::size_t i = 1; i < taps.size(); ++i) EXPECT_GE(taps[i] - taps[i - 1], rules.minGapSeconds - 1e-4) << what << " tap " << i;
    for (double from : taps) {
        const auto inWindow = std::count_if(taps.begin(), taps.end(),
                                            [&](double t) { return t >= from - 1e-6 && t < from + LevelRules::WINDOW_SECONDS - 1e-6; });
        EXPECT_LE(inWindow, rules.maxTapsPerWindow) << what << " window from " << from;
    }
    // An entry (one tile, or a pair at one time) never uses a lane of the entry before it.
    std::map<float, std::set<int>> lanesAt;
    for (const TileData& t : chart.tileData) lanesAt[t.time].insert(t.column);
    const std::set<int>* before = nullptr;
    for (const auto& [time, lanes] : lanesAt) {
        EXPECT_LE(lanes.size(), rules.chordGapSeconds > 0 ? 2u : 1u) << what << " at " << time;
        for (int lane : lanes) EXPECT_TRUE(!before || before->count(lane) == 0) << what << " lane " << lane << " repeated at " << time;
        before = &lanes;
    }
    for (std::size_t i = 1; i < chart.colorChange.size(); ++i)
        EXPECT_GT(chart.colorChange[i].changeTime, chart.colorChange[i - 1].changeTime) << what;
}

}  // namespace

TEST(ChartMaker, KeepsEachLevelsGapCapAndPairs) {
    struct Case {
        ChartLevel level;
        std::size_t taps;  // of 79 eighths over 20 s
        bool pairs;
    };
    // Easy takes every other eighth (0.5 s apart); Medium every eighth up to its cap of 14 in 4 s;
    // Hard every eighth (16 in 4 s, under its cap of 22), with pairs of struck chords.
    for (const Case c : {Case{ChartLevel::Easy, 38, false}, Case{ChartLevel::Medium, 65, true}, Case{ChartLevel::Hard, 75, true}}) {
        const auto chart = ChartMaker::make(eighths(20, 2), c.level, "eighths");
        ASSERT_TRUE(chart) << chart.error().message;
        const std::string what = LevelRules::of(c.level).difficultyLevel;
        expectLevelRules(*chart, c.level, what);
        EXPECT_NEAR(static_cast<double>(tapTimes(*chart).size()), static_cast<double>(c.taps), 3) << what;
        EXPECT_EQ(chart->tileData.size() > tapTimes(*chart).size(), c.pairs) << what;
        EXPECT_FLOAT_EQ(chart->speed, BoardScene::TILE_HEIGHT * 2) << what << ": one tile a beat at 120";
        EXPECT_GE(tapTimes(*chart).front(), ChartMaker::FIRST_TILE_SECONDS) << what;
    }
}

TEST(ChartMaker, FollowsTheMelodyAndHoldsRingingNotes) {
    MusicAnalysis music;
    music.seconds = 12, music.peakLevel = -3, music.beatsPerMinute = 120;
    for (double t = 0; t < 12; t += 0.5) music.beats.push_back(t);
    // A rising scale, a falling one, then a note that rings two seconds over a softer low one.
    const float pitches[] = {60, 62, 64, 65, 64, 62, 60, 59};
    for (int i = 0; i < 8; ++i) music.onsets.push_back(noteAt(1 + 0.5 * i, pitches[i]));
    music.onsets.push_back(noteAt(6, 67, 1, 2.2f));
    Onset accompaniment = noteAt(7, 55);
    accompaniment.strength = 2;
    music.onsets.push_back(accompaniment);
    music.onsets.push_back(noteAt(9, 60));
    const auto chart = ChartMaker::make(music, ChartLevel::Medium, "scale");
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->tileData.size(), 10u) << engine::writeJson(*chart);
    for (int i = 1; i < 4; ++i) EXPECT_GT(chart->tileData[i].column, chart->tileData[i - 1].column) << "up moves right, tile " << i;
    for (int i = 5; i < 7; ++i) EXPECT_LT(chart->tileData[i].column, chart->tileData[i - 1].column) << "down moves left, tile " << i;
    EXPECT_EQ(chart->tileData[6].column, 0);
    EXPECT_EQ(chart->tileData[7].column, 1) << "at the left edge the falling tune turns back";
    EXPECT_EQ(chart->tileData[8].tileCount, 4) << "2.2 s held at one tile a beat (0.5 s): four pieces, the low note under it untapped";
    EXPECT_EQ(chart->tileData[9].tileCount, 1);
    EXPECT_EQ(chart->header.gemsToEarn, 10) << "no more gems than entries to stand them on (Medium pays 12)";
}

TEST(ChartMaker, MakesNoTileOfDrumHitsAndRefusesMusicWithoutNotes) {
    MusicAnalysis drums = eighths(10, 1);
    for (Onset& o : drums.onsets) o.tonality = 0.1f, o.persistence = 0.2f;
    const auto chart = ChartMaker::make(drums, ChartLevel::Hard, "drums");
    ASSERT_FALSE(chart);
    EXPECT_NE(chart.error().message.find("nothing to make a tile of"), std::string::npos);
    drums.onsets[8] = noteAt(drums.onsets[8].seconds, 64);
    const auto one = ChartMaker::make(drums, ChartLevel::Hard, "drums");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->tileData.size(), 1u);
}

// Every demo song charted from its own music at every level: the chart checks without a problem
// or a warning, keeps its level's rules, scrolls at the written tempo, puts every tile on a note
// of the music, and the autoplay sim plays it to the end.
TEST(SongCharter, ChartsEveryDemoSongAtEveryLevelPlayably) {
    const quartet::testing::ScratchFolder scratch{"charts"};
    for (const demosongs::Melody& melody : demosongs::Songbook::all()) {
        const std::filesystem::path music = std::filesystem::path(QUARTET_DEMO_SONGS_DIR) / melody.UID / "music.ogg";
        const auto clip = engine::loadOggVorbisFile(music);
        ASSERT_TRUE(clip) << clip.error().message;
        std::vector<double> notes;
        for (const auto& n : melody.allNotes()) notes.push_back(n.onset);
        std::sort(notes.begin(), notes.end());
        for (ChartLevel level : LEVELS) {
            const std::string what = melody.songName + " " + LevelRules::of(level).difficultyLevel;
            const auto chart = SongCharter::chart(*clip, level, melody.songName);
            ASSERT_TRUE(chart) << what << ": " << chart.error().message;
            const std::string text = engine::writeJson(*chart);
            const songdb::ChartReport report = songdb::ChartChecker::check(text, (*clip)->length());
            EXPECT_TRUE(report.problems.empty() && report.warnings.empty())
                << what << ": " << ::testing::PrintToString(report.problems) << ::testing::PrintToString(report.warnings);
            expectLevelRules(*chart, level, what);
            EXPECT_NEAR(chart->speed, BoardScene::TILE_HEIGHT * melody.beatsPerMinute / 60, 0.02 * chart->speed) << what;
            for (double tap : tapTimes(*chart)) {
                const auto near = std::lower_bound(notes.begin(), notes.end(), tap - 0.025);
                EXPECT_TRUE(near != notes.end() && *near <= tap + 0.025) << what << ": a tile at " << tap << " s on no note";
            }
            const std::filesystem::path file = scratch / (melody.UID + LevelRules::of(level).difficultyLevel + ".json");
            ASSERT_TRUE(engine::replaceTextFile(file, text).ok());
            const auto run = quartet::testing::runProgram("sim --chart '" + file.string() + "' --autoplay");
            EXPECT_EQ(run.status, 0) << what << ": " << run.out;
            EXPECT_NE(run.out.find("\"completed\":true"), std::string::npos) << what << ": " << run.out;
        }
    }
}
