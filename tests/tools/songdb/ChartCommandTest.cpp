/*
 * Runs the songdb program through a shell and judges it by exit status, captured text and the
 * files it leaves. What the chart command writes or prints is handed to ChartChecker in this
 * process, so the command and the checker have to agree. Music comes from the demo songs or from
 * silentOgg, which makes input that must be refused. The tests share no folder: each has its own
 * SongdbScratch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/OggVorbisEncoder.h"
#include "engine/storage/Files.h"
#include "support/Shell.h"
#include "tools/songdb/ChartChecker.h"
#include "tools/songdb/SongdbFolders.h"

using namespace quartet;
using namespace quartet::testing;

namespace {

const std::string SONGDB = QUARTET_SONGDB_PROGRAM;

// Ogg Vorbis of silence, mono at 8 kHz, of a length.
std::string silentOgg(double seconds) {
    auto encoder = engine::OggVorbisEncoder::create(8000, 1, 0.1f);
    if (!encoder) return {};
    const std::vector<float> block(8000, 0.0f);
    // One block is 8000 samples, a second at this rate, so the loop counts seconds and a fraction
    // rounds up: 2.5 would write three blocks.
    for (double done = 0; done < seconds; done += 1) (void)(*encoder)->write(block);
    const std::vector<unsigned char> bytes = (*encoder)->finish();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(ChartCommand, MakesACleanChartOfASongsMusicAtEachLevel) {
    const SongdbScratch s;
    const std::filesystem::path music = DEMO_SONGS / "1002" / "music.ogg";
    // The spellings differ in case, and all three must be taken.
    for (const char* level : {"easy", "Medium", "HARD"}) {
        const std::filesystem::path out = s.path / (std::string(level) + ".json");
        const ShellOutcome run = runShell(SONGDB + " chart '" + music.string() + "' --level " + level + " -o '" + out.string() + "'");
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("wrote " + out.string() + ": "), std::string::npos) << run.out;
        const auto text = engine::readTextFile(out);
        ASSERT_TRUE(text);
        const songdb::ChartReport report = songdb::ChartChecker::check(*text, 40);
        EXPECT_TRUE(report.clean()) << level;
    }
    // Without -o the chart goes to standard output, alone.
    const ShellOutcome toOutput = runShell("{ " + SONGDB + " chart '" + music.string() + "' 2>/dev/null; }");
    // Standard error was dropped inside the braces, so anything but the chart on standard output
    // would reach the checker below and spoil it.
    ASSERT_EQ(toOutput.status, 0);
    EXPECT_TRUE(songdb::ChartChecker::check(toOutput.out, 40).clean()) << toOutput.out.substr(0, 200);
}

TEST(ChartCommand, RefusesMusicItCannotChartWithTheReason) {
    const SongdbScratch s;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // 601 seconds are 10 times 60 and 1 more, hence 10:01, one second past the limit the message
    // names.
    const Case cases[] = {
        {"text.ogg", "not music at all", "is not Ogg data"},
        {"silent.ogg", silentOgg(3), "is silent"},
        {"long.ogg", silentOgg(601), "lasts 10:01; songs of at most 10:00 are charted"},
    };
    for (const Case& c : cases) {
        writeFile(s.path / c.name, c.bytes);
        const std::filesystem::path out = s.path / (std::string(c.name) + ".json");
        const ShellOutcome run = runShell(SONGDB + " chart '" + (s.path / c.name).string() + "' -o '" + out.string() + "'");
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.out;
        EXPECT_NE(run.out.find(c.reason), std::string::npos) << c.name << ": " << run.out;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name << ": nothing is written";
    }
    const ShellOutcome level = runShell(SONGDB + " chart '" + (DEMO_SONGS / "1001" / "music.ogg").string() + "' --level expert");
    // The exact status is left open here; what counts is that the message names the option.
    EXPECT_NE(level.status, 0);
    EXPECT_NE(level.out.find("--level"), std::string::npos) << level.out;
}

TEST(ChartCommand, BuildChartsASongFolderWithMusicButNoChart) {
    const SongdbScratch s;
    copyDemoSong("1001", s.path / "songs", "twinkle");
    copyDemoSong("1002", s.path / "songs", "ode");
    // Now twinkle has music alone while ode keeps its chart, so one build shows both paths.
    std::filesystem::remove(s.path / "songs" / "twinkle" / "chart.json");
    const ShellOutcome run = runShell(SONGDB + " build '" + (s.path / "songs").string() + "' --out '" + (s.path / "db").string() +
                                      "' --base-url http://127.0.0.1:8080 --level easy");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("charted: twinkle/music.ogg had no chart.json: wrote twinkle/chart.json (Easy, 132.0 beats a minute"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("charted: ode"), std::string::npos) << "a song with a chart keeps it";
    EXPECT_NE(run.out.find("built 2 songs"), std::string::npos) << run.out;
    // The new chart lands beside the music in the source folder, not in the db folder.
    const auto chart = engine::readTextFile(s.path / "songs" / "twinkle" / "chart.json");
    ASSERT_TRUE(chart);
    EXPECT_NE(chart->find("\"difficultyLevel\":\"Easy\""), std::string::npos);
}
