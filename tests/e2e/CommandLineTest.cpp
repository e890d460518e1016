#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/sim/GameSim.h"
#include "e2e/ProgramRun.h"
#include "engine/json/JsonReader.h"
#include "engine/storage/Files.h"
#include "game/board/SongData.h"

using namespace quartet;

namespace {

const std::filesystem::path CONTENT = QUARTET_CONTENT_DIR;

using Outcome = quartet::testing::ShellOutcome;
using quartet::testing::runProgram;
using Scratch = quartet::testing::ScratchFolder;

TEST(CommandLine, SimPlaysADemoChartThroughTheWholeGameAndCreditsItsGems) {
    const auto chart = SongData::Parse(engine::readTextFile(CONTENT / "Chart" / "1002.json").value());
    ASSERT_TRUE(chart.ok());
    const Outcome run = runProgram("sim --autoplay --chart " + (CONTENT / "Chart" / "1002.json").string());
    ASSERT_EQ(run.status, 0) << run.out;
    const auto report = engine::readJson<GameSimReport>(run.out);
    ASSERT_TRUE(report.ok()) << run.out;
    EXPECT_TRUE(report->completed);
    EXPECT_EQ(report->stars, 3);
    EXPECT_EQ(report->resultStars, 3);
    EXPECT_GT(report->maxTile, 0);
    EXPECT_EQ(report->recievedTile, report->maxTile);
    EXPECT_EQ(report->gems, 150 + chart->header.gemsToEarn);
    EXPECT_EQ(report->resultScore, report->point);
}

TEST(CommandLine, SimDeclinesTheReviveAndEndsOnTheResultOfAFailedRun) {
    const Outcome run = runProgram("sim --autoplay-tiles 2 --chart " + (CONTENT / "Chart" / "1001.json").string());
    ASSERT_EQ(run.status, 0) << run.out;
    const auto report = engine::readJson<GameSimReport>(run.out);
    ASSERT_TRUE(report.ok()) << run.out;
    EXPECT_TRUE(report->failed);
    EXPECT_EQ(report->tapCount, 2);
    EXPECT_EQ(report->gems, 150);
    EXPECT_EQ(report->resultScore, report->point);
}

TEST(CommandLine, ABadChartEndsWithStatus2AndSaysWhatIsWrong) {
    Scratch scratch;
    struct Case {
        const char* name;
        const char* text;
        const char* said;
    };
    for (const Case& c : {Case{"notjson.json", "{\"header\": ", "ends before the JSON is complete"},
                          Case{"lanes.json", R"({"tileData":[{"time":1,"column":7,"tileCount":1}],"speed":6})", "tileData[0].column"}}) {
        const auto file = scratch.path() / c.name;
        ASSERT_TRUE(engine::replaceTextFile(file, c.text).ok());
        const Outcome run = runProgram("sim --autoplay --chart " + file.string());
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(file.string()), std::string::npos) << "the message names the file: " << run.out;
    }
}

TEST(CommandLine, HeadlessPlayDrawsTheHomeList) {
    Scratch scratch;
    const auto picture = scratch.path() / "home.png";
    const Outcome run = runProgram("play --headless --frames 70 --screenshot " + picture.string());
    if (run.status != 0 && run.out.find("cannot draw headless") != std::string::npos) GTEST_SKIP() << run.out;
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
}

TEST(CommandLine, PlayTriesAChartWithItsMusicAndRefusesMusicThatIsNotOggVorbis) {
    Scratch scratch;
    const std::string chart = (CONTENT / "Chart" / "1004.json").string();
    const Outcome good = runProgram("play --headless --autoplay --frames 200 --chart " + chart + " --audio " + (CONTENT / "Clip" / "1004.ogg").string());
    if (good.status != 0 && good.out.find("cannot draw headless") != std::string::npos) GTEST_SKIP() << good.out;
    EXPECT_EQ(good.status, 0) << good.out;

    const auto notOgg = scratch.path() / "song.ogg";
    ASSERT_TRUE(engine::replaceTextFile(notOgg, "RIFF....WAVE").ok());
    const Outcome bad = runProgram("play --headless --frames 5 --chart " + chart + " --audio " + notOgg.string());
    EXPECT_EQ(bad.status, 2) << bad.out;
    EXPECT_NE(bad.out.find(notOgg.string()), std::string::npos) << bad.out;
}

TEST(CommandLine, TheLogGoesToItsFileInTheDataFolderAndOnlyFailuresToTheTerminalUnlessVerbose) {
    Scratch scratch;
    const auto config = scratch.path() / "broken.json";
    ASSERT_TRUE(engine::replaceTextFile(config, "{").ok());
    const std::string simWithoutPlayer = "sim --data-dir " + scratch.path().string() + " --config " + config.string();
    const std::string warning = "quartet: warning: Configuration: " + config.string();
    const std::string info = "quartet: gfwui absent";  // the board's own line when its first tile is missed

    const Outcome quiet = runProgram(simWithoutPlayer);
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_NE(quiet.out.find(warning), std::string::npos) << quiet.out;
    EXPECT_EQ(quiet.out.find(info), std::string::npos) << "info lines stay off the terminal: " << quiet.out;
    const Outcome verbose = runProgram(simWithoutPlayer + " --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.out;
    EXPECT_NE(verbose.out.find(warning), std::string::npos) << verbose.out;
    EXPECT_NE(verbose.out.find(info), std::string::npos) << verbose.out;

    const auto log = engine::readTextFile(scratch.path() / "quartet.log");
    ASSERT_TRUE(log.ok()) << log.error().message;
    EXPECT_NE(log->find(" warning Configuration: " + config.string()), std::string::npos) << *log;
    EXPECT_NE(log->find(" info    gfwui absent"), std::string::npos) << "both runs wrote every line to the file: " << *log;
}

}  // namespace
