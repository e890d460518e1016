/*
 * Runs the built program as a separate process and checks its command line from outside, by exit
 * status, standard output and standard error. The two streams are captured apart, because several
 * tests require one of them to be empty. Bad input is expected to end with status 2, a failed
 * write with 1, and a simulated run without a result with 4. Simulated runs print a JSON report,
 * which is read back into SimReport and compared by its fields or as a whole.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/sim/BoardSim.h"
#include "e2e/ProgramRun.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"

using namespace quartet;
using quartet::testing::runProgramApart;
using quartet::testing::ScratchFolder;
using quartet::testing::SeparateOutcome;

namespace {

const std::filesystem::path CONTENT = QUARTET_CONTENT_DIR;

// A chart file that exists but cannot be read: one without read permission, or, for root (whom
// file permissions do not stop), a kernel setting that can only be written.
std::string unreadableChart(const ScratchFolder& scratch) {
    if (geteuid() == 0) return "/proc/sys/vm/drop_caches";
    const std::filesystem::path file = scratch / "locked.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the permissions are taken away.
    std::ofstream(file) << R"({"tileData":[]})";
    chmod(file.c_str(), 0);
    return file.string();
}

// The content folder of the build without its song catalogue: the shipped defaults only.
std::filesystem::path contentWithoutCatalogue(const ScratchFolder& scratch) {
    const std::filesystem::path folder = scratch / "content";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(CONTENT / "quartet.defaults.json", folder / "quartet.defaults.json");
    return folder;
}

TEST(CommandLineOptions, EachBadInputEndsWithItsStatusAndSaysWhatIsWrongOnStandardError) {
    const ScratchFolder scratch{"cli-errors"};
    const std::string absentConfig = (scratch / "absent.json").string();
    // The parent folder is never created, so the picture cannot be written even by root.
    const std::string unwritable = (scratch / "missing-folder" / "shot.png").string();
    const std::string unreadable = unreadableChart(scratch);
    // A variable assignment put before the program's name in the shell command; the quotes keep a
    // path with spaces in one piece.
    const std::string noCatalogue = "QUARTET_CONTENT_DIR='" + contentWithoutCatalogue(scratch).string() + "'";
    struct Case {
        std::string arguments;
        std::string environment;
        int status;
        std::vector<std::string> says;
    };
    // Each case lists the fragments its message must contain, not the whole message. Only the
    // screenshot case expects status 1: its arguments are valid and the failure comes when the
    // program writes.
    const Case cases[] = {
        {"--config " + absentConfig + " sim --seconds 1", "", 2, {"--config", absentConfig, "no such file"}},
        {"play --headless --frames 2 --keys abc", "", 2, {"--keys", "\"abc\"", "one key per lane, 4 in all"}},
        {"play --headless --frames 2 --keys aabb", "", 2, {"--keys", "\"aabb\"", "A is given for two lanes"}},
        {"play --headless --frames 2 --screenshot " + unwritable, "", 1, {"cannot write the screenshot", unwritable}},
        {"play --headless --frames 2 --chart " + unreadable, "", 2, {"cannot read the chart", unreadable, "Permission denied"}},
        {"sim --chart " + unreadable, "", 2, {"cannot read the chart", unreadable, "Permission denied"}},
        {"sim --chart " + (scratch / "absent-chart.json").string(), "", 2, {"--chart", "does not exist", "absent-chart.json"}},
        {"play --headless --frames 2", noCatalogue, 2, {"no built-in song catalogue in", "content"}},
        {"play --frames 5", "", 2, {"--frames requires --headless"}},
        {"sim --seconds 0", "", 2, {"--seconds", "Value 0 not in range"}},
        {"sim --frame-time 5", "", 2, {"--frame-time", "Value 5 not in range"}},
        {"sim --seed minus-one", "", 2, {"--seed", "minus-one"}},
        {"fly", "", 2, {"fly", "not expected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("quartet " + c.arguments);
        const SeparateOutcome run = runProgramApart(c.arguments, c.environment);
        // Goes on to the next case instead of skipping the test, so the cases that need no drawing
        // are still checked on such a machine.
        if (run.err.find("cannot draw headless") != std::string::npos) continue;  // no offscreen drawing on this machine
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const std::string& words : c.says) EXPECT_NE(run.err.find(words), std::string::npos) << "missing \"" << words << "\" in: " << run.err;
        EXPECT_EQ(run.out, "") << "errors go to standard error only";
    }
}

TEST(CommandLineOptions, HelpAndVersionGoToStandardOutputWithStatus0) {
    struct Case {
        std::string arguments;
        std::regex shows;
    };
    // In these patterns [^]* matches any text, line breaks included, which a dot would not. The
    // named parts must therefore appear in this order, with anything between them.
    const Case cases[] = {
        {"--help", std::regex("Usage:[^]*--config[^]*--data-dir[^]*Subcommands:[^]*play[^]*sim")},
        {"sim --help", std::regex("Usage:[^]*--chart[^]*--seed[^]*--seconds[^]*--frame-time[^]*Exit status:[^]*2 bad input[^]*"
                                  "3 --online: no song is listed[^]*4 the run asked for never started or never ended")},
        {"play --help", std::regex("Usage:[^]*--headless[^]*--screenshot[^]*--keys")},
        {"--version", std::regex("quartet [0-9]+\\.[0-9]+\\.[0-9]+\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("quartet " + c.arguments);
        const SeparateOutcome run = runProgramApart(c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::regex_search(run.out, c.shows)) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(CommandLineOptions, DataDirHoldsTheSavedGameAndTheLogInsteadOfTheDefaultFolder) {
    const ScratchFolder scratch{"cli-data-dir"};
    const std::filesystem::path chosen = scratch / "chosen";
    const std::filesystem::path usual = scratch / "usual";
    // Both places are given at once, so the test also settles which one wins: the option over the
    // environment variable.
    const SeparateOutcome run = runProgramApart("--data-dir " + chosen.string() + " sim", "QUARTET_DATA_DIR='" + usual.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(chosen / "settings.db"));
    EXPECT_TRUE(std::filesystem::is_regular_file(chosen / "quartet.log"));
    EXPECT_FALSE(std::filesystem::exists(usual)) << "the usual data folder is left alone";
}

constexpr int NOT_PLAYED = 4;  // the exit status of a run that never started or never ended

// The report of a `quartet sim` run of the random board (no --chart) given up at its --seconds, read from standard output.
SimReport simReport(const std::string& options) {
    const SeparateOutcome run = runProgramApart("sim --autoplay " + options);
    // EXPECT is used here because ASSERT only works in functions that return nothing. A wrong
    // status is recorded and the report is still read.
    EXPECT_EQ(run.status, NOT_PLAYED) << run.err;
    const auto report = engine::readJson<SimReport>(run.out);
    EXPECT_TRUE(report.ok()) << run.out;
    // An unreadable report becomes an empty one, so the caller's checks go on with default values
    // instead of reading a result that is not there.
    return report.ok() ? *report : SimReport{};
}

// A run given up at its time limit was not played: the report still comes, the status and the reason say so.
TEST(CommandLineOptions, SimEndsWithStatus4AndSaysWhyWhenTheRunNeverReachedItsResult) {
    const std::string chart = (CONTENT / "Chart" / "1001.json").string();
    struct Case {
        std::string arguments;
        int status;
        const char* says;  // on standard error; empty: nothing of a run not played
        bool completed, failed;
    };
    // A failed run counts as played: without a player the board fails, yet the status is 0. Status
    // 4 is for runs with neither outcome, which is why both flags are false there. The time limit
    // appears in the message as it was given, 2 or 2.5.
    const Case cases[] = {
        {"sim --autoplay --seconds 2", NOT_PLAYED, "quartet: error: the run never ended: after 2 s it had no result", false, false},
        {"sim --autoplay --seconds 2.5 --chart " + chart, NOT_PLAYED, "quartet: error: the run never ended: after 2.5 s it had no result",
         false, false},
        {"sim --autoplay", 0, "", true, false},
        {"sim", 0, "", false, true},
        {"sim --autoplay-tiles 2 --chart " + chart, 0, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("quartet " + c.arguments);
        const SeparateOutcome run = runProgramApart(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        // For an empty text the check is turned round: the message about a run that never started
        // or ended must be absent.
        if (*c.says) EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        else EXPECT_EQ(run.err.find("the run never"), std::string::npos) << run.err;
        // Only the first line is taken as the report. Without a line break, find gives npos and
        // substr keeps the whole output.
        const auto report = engine::readJson<SimReport>(run.out.substr(0, run.out.find('\n')));
        ASSERT_TRUE(report.ok()) << run.out;
        EXPECT_EQ(report->completed, c.completed);
        EXPECT_EQ(report->failed, c.failed);
    }
}

TEST(CommandLineOptions, SimWithoutAChartPlaysTheRandomBoardForItsSecondsAtItsFrameTime) {
    struct Case {
        const char* options;
        int frames;  // the frames of the game time asked for, and the one that reaches it
    };
    // One frame more than seconds divided by frame time: 2 s at the default 60 frames a second is
    // 120 + 1, and 5 s at 0.05 s a frame is 100 + 1.
    const Case cases[] = {{"--seconds 2", 121}, {"--seconds 5", 301}, {"--seconds 5 --frame-time 0.05", 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const SimReport report = simReport(c.options);
        EXPECT_EQ(report.frames, c.frames);
        EXPECT_FALSE(report.failed) << "the player touches every tile";
        EXPECT_GT(report.tapCount, 0);
        EXPECT_EQ(report.maxTile, 25) << "the random board's tiles";
    }
}

TEST(CommandLineOptions, SimSeedChoosesTheRandomBoard) {
    // Starts with a space because it is joined straight on to the seed's number.
    const std::string seconds = " --seconds 5";
    const SimReport three = simReport("--seed 3" + seconds);
    const SimReport again = simReport("--seed 3" + seconds);
    const SimReport four = simReport("--seed 4" + seconds);
    // Comparing the written JSON covers every reported field at once, so a single value that
    // varied between two runs of one seed would fail this.
    EXPECT_EQ(engine::writeJson(three), engine::writeJson(again)) << "one seed, one board";
    EXPECT_NE(engine::writeJson(three), engine::writeJson(four)) << "another seed, another board";
}

}  // namespace
