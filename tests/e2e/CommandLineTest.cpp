/*
 * Plays whole runs of the built program as a separate process and checks its status, its output
 * and the files it leaves. Tests that parse the report mostly use runProgramApart, which keeps the
 * streams separate; those that look for messages use runProgram, whose `out` also has the errors.
 * Charts, configurations and data folders are made in scratch folders, so the tests share no saved
 * game through them. Where the machine cannot draw without a display, the tests that need a
 * picture or a headless game skip that part.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/GameSim.h"
#include "e2e/ProgramRun.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Files.h"
#include "game/board/SongData.h"
#include "support/SmallDisk.h"

using namespace quartet;

namespace {

const std::filesystem::path CONTENT = QUARTET_CONTENT_DIR;

using Outcome = quartet::testing::ShellOutcome;
using quartet::testing::runProgram;
using quartet::testing::runProgramApart;
using quartet::testing::SeparateOutcome;
using Scratch = quartet::testing::ScratchFolder;

// The space at the end belongs to the prefix: what is left after cutting it off must start with
// the report's JSON.
constexpr std::string_view RUN_LINE = "quartet: run ";

// The JSON of every run line a program wrote on its standard error, in order.
std::vector<std::string> runLinesOf(const std::string& err) {
    std::vector<std::string> reports;
    std::istringstream in(err);
    // Lines without the prefix are passed over, so warnings and other log lines may stand between
    // the reports.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(RUN_LINE)) reports.push_back(line.substr(RUN_LINE.size()));
    return reports;
}

TEST(CommandLine, SimPlaysADemoChartThroughTheWholeGameAndCreditsItsGems) {
    // The chart is parsed here as well, to get the gems it promises from the same file the program
    // plays.
    const auto chart = SongData::Parse(engine::readTextFile(CONTENT / "Chart" / "1002.json").value());
    ASSERT_TRUE(chart.ok());
    // The streams are kept apart because the whole of standard output is parsed as one JSON report
    // below.
    const SeparateOutcome run = runProgramApart("sim --autoplay --chart " + (CONTENT / "Chart" / "1002.json").string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = engine::readJson<GameSimReport>(run.out);
    ASSERT_TRUE(report.ok()) << run.out << run.err;
    EXPECT_TRUE(report->completed);
    EXPECT_EQ(report->stars, 3);
    EXPECT_EQ(report->resultStars, 3);
    // Without this, the equality on the next line would also hold for a board that had no tiles,
    // as 0 equals 0.
    EXPECT_GT(report->maxTile, 0);
    EXPECT_EQ(report->recievedTile, report->maxTile);
    // A new saved game starts with 150 gems, the balance that the failed run in the next test is
    // left with; a completed run adds the chart's own.
    EXPECT_EQ(report->gems, 150 + chart->header.gemsToEarn);
    EXPECT_EQ(report->resultScore, report->point);
    for (const char* key : {"\"maxCombo\":", "\"accuracy\":", "\"early\":", "\"late\":"})
        EXPECT_NE(run.out.find(key), std::string::npos) << key;
    EXPECT_EQ(report->maxCombo, report->tapCount) << "every tile in one combo";
    EXPECT_EQ(report->accuracy, 100);
    EXPECT_EQ(report->early + report->late, 0) << "the autoplay player taps its tiles on time";
}

TEST(CommandLine, SimDeclinesTheReviveAndEndsOnTheResultOfAFailedRun) {
    const SeparateOutcome run = runProgramApart("sim --autoplay-tiles 2 --chart " + (CONTENT / "Chart" / "1001.json").string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = engine::readJson<GameSimReport>(run.out);
    ASSERT_TRUE(report.ok()) << run.out << run.err;
    EXPECT_TRUE(report->failed);
    EXPECT_EQ(report->tapCount, 2);
    // A run that fails is credited with nothing, so the starting balance is unchanged.
    EXPECT_EQ(report->gems, 150);
    EXPECT_EQ(report->resultScore, report->point);
    EXPECT_EQ(report->maxCombo, 2);
    // Two of three tiles are 66.666... percent, and the report cuts this to two decimals. Rounding
    // would give 66.67 and fail the comparison.
    EXPECT_FLOAT_EQ(report->accuracy, 66.66f) << "two tiles taken, the third missed";
}

TEST(CommandLine, TheStandaloneBoardsRunLogsTheSimsReportAsOneLine) {
    const SeparateOutcome run = runProgramApart("sim --autoplay");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string report = run.out.substr(0, run.out.find('\n'));
    // Comparing whole lists checks the text and the number of lines together: a second run line
    // would fail as surely as a missing one.
    EXPECT_EQ(runLinesOf(run.err), std::vector<std::string>{report}) << "without --verbose, beside the report on standard output";
}

TEST(CommandLine, EveryRunOfTheWholeGameLogsOneLineWithTheBoardsValuesAndTheBalance) {
    struct Case {
        std::string arguments;
        bool completed;
    };
    const std::string chart = " --chart " + (CONTENT / "Chart" / "1001.json").string();
    // The two sims cover both outcomes. The headless play needs enough frames to pass the menu,
    // start the song and miss the third tile; if it were stopped before that, no run line would be
    // logged.
    for (const Case& c : std::vector<Case>{{"sim --autoplay" + chart, true},
                                           {"sim --autoplay-tiles 2" + chart, false},
                                           {"play --headless --frames 1300 --autoplay-tiles 2" + chart, false}}) {
        SCOPED_TRACE(c.arguments);
        const SeparateOutcome run = runProgramApart(c.arguments);
        // GTEST_SKIP leaves the whole test, not just this case. The case that draws comes last, so
        // both sims have been checked by then.
        if (run.status != 0 && run.err.find("cannot draw headless") != std::string::npos) GTEST_SKIP() << run.err;
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = runLinesOf(run.err);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        const auto logged = engine::readJson<GameRunReport>(lines[0]);
        ASSERT_TRUE(logged.ok()) << lines[0];
        EXPECT_EQ(logged->completed, c.completed);
        EXPECT_EQ(logged->failed, !c.completed);
        EXPECT_GT(logged->frames, 0) << "the frames the board ran";
        // The comparison below needs the sim's report on standard output, so for play the logged
        // line alone is checked.
        if (c.arguments.starts_with("play")) continue;
        const auto report = engine::readJson<GameSimReport>(run.out);
        ASSERT_TRUE(report.ok()) << run.out;
        // Takes over the part of the sim's report that a run line also has. The frame count is
        // then replaced by the logged one, so that every other field can be compared in a single
        // JSON text.
        GameRunReport expected = *report;
        expected.frames = logged->frames;
        EXPECT_EQ(engine::writeJson(*logged), engine::writeJson(expected))
            << "the sim's report but for its frames, which count the menu's too";
        EXPECT_LT(logged->frames, report->frames);
    }
}

TEST(CommandLine, ABadChartEndsWithStatus2AndSaysWhatIsWrong) {
    Scratch scratch;
    struct Case {
        const char* name;
        const char* text;
        const char* said;
    };
    // One text breaks off and is not JSON at all; the other is valid JSON with a lane the board
    // does not have, and its message must point to the entry and the field.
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

// A chart of n short tiles with gems, in the editor's format.
std::string shortTiles(int n, int gemsToEarn, int lastTileCount = 1) {
    // The first tile is at 10 and the others follow 3 apart, going round the four lanes. For n = 5
    // the times are 10, 13, 16, 19 and 22 in lanes 0, 1, 2, 3 and 0. Only the last tile takes
    // lastTileCount, and n = 0 gives a chart with no entries.
    SongData chart;
    chart.speed = 6;
    chart.header.gemsToEarn = gemsToEarn;
    for (int i = 0; i < n; ++i) chart.tileData.push_back({10 + 3.0f * static_cast<float>(i), i % 4, i == n - 1 ? lastTileCount : 1});
    return engine::writeJson(chart);
}

// The counts that once took seconds (30,000 gems) or never ended (a long tile of a million
// pieces) are refused before the board is built, as are gems that once drove the saved balance
// below 0 or a tile behind the start, and a chart that has nothing to play.
TEST(CommandLine, AChartBeyondWhatABoardHoldsOrWithNothingToPlayEndsWithStatus2) {
    Scratch scratch;
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    };
    // The numbers lie beyond the limits in the messages. A reward of -155 would turn the starting
    // 150 gems into -5, and MAX_ENTRIES + 1 is the smallest count that is too many. The UTF-16
    // text is given its length of 6, since a string built without it would end at the first zero
    // byte.
    const Case cases[] = {
        {"gems.json", shortTiles(100, 30000), "header.gemsToEarn: 30000 gems are more than a board lays out (at most 1000)"},
        {"debt.json", shortTiles(5, -155), "header.gemsToEarn: -155 is below 0"},
        {"price.json", R"({"header":{"gemsToUnlock":-40},"speed":6,"tileData":[{"time":1,"column":0,"tileCount":1}]})",
         "header.gemsToUnlock: -40 is below 0"},
        {"dear.json", R"({"header":{"gemsToUnlock":5000},"speed":6,"tileData":[{"time":1,"column":0,"tileCount":1}]})",
         "header.gemsToUnlock: 5000 gems are more than a song may cost (at most 1000)"},
        {"behind.json", R"({"speed":6,"tileData":[{"time":-12,"column":0,"tileCount":1},{"time":3,"column":1,"tileCount":1}]})",
         "tileData[0].time: -12 is below 0"},
        {"long.json", shortTiles(5, 0, 1000000), "tileData[4].tileCount: 1000000 pieces are more than a long tile may have (at most 64)"},
        {"many.json", shortTiles(SongData::MAX_ENTRIES + 1, 0), "tileData: 10001 entries are more than a chart may hold"},
        {"empty.json", shortTiles(0, 0), "tileData: the chart has no entries, so there is nothing to play"},
        {"none.json", R"({"speed":6,"tileData":[{"time":1,"column":0,"tileCount":0},{"time":2,"column":1,"tileCount":-1}]})",
         "tileData: every entry's tileCount is 0 or less, so there is nothing to play"},
        {"utf16.json", std::string("\xFF\xFE{\0}\0", 6), "not JSON: the text is UTF-16 (little-endian)"},
    };
    for (const Case& c : cases) {
        const auto file = scratch.path() / c.name;
        ASSERT_TRUE(engine::replaceTextFile(file, c.text).ok());
        // Both ways of playing a chart must refuse it alike. No case is skipped for lack of
        // drawing here, so play has to turn the chart down before that matters.
        for (const std::string mode : {"sim --autoplay", "play --headless --frames 5"}) {
            const Outcome run = runProgram(mode + " --chart " + file.string());
            EXPECT_EQ(run.status, 2) << mode << " " << c.name << ": " << run.out;
            EXPECT_NE(run.out.find(file.string() + ": " + c.said), std::string::npos) << run.out;
        }
    }
}

// Runs the program as runProgram does, stopped after a minute if it blocks (as opening a FIFO did).
Outcome runProgramOrStop(const std::string& arguments) {
    // When the minute is up, timeout ends the program and returns 124, so a blocked program fails
    // the caller's status check instead of hanging the test run.
    return quartet::testing::runShell(quartet::testing::programCommand(arguments, "timeout 60"));
}

// A FIFO or a device as the chart or the music is refused at once by its type, and a chart over
// its cap (a setting) by its size, each with the file's name.
TEST(CommandLine, OnlyRegularChartAndMusicFilesUnderTheirCapsAreRead) {
    Scratch scratch;
    const auto fifo = scratch.path() / "pipe.json";
    // Nothing ever writes to this pipe, so a program that simply opened it for reading would wait
    // without end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = scratch.path() / "huge.json";
    ASSERT_TRUE(engine::replaceTextFile(huge, "").ok());
    // 100u << 20 is 104857600 bytes, the size the message must name. The limit it is held against,
    // 8388608, is 8 << 20.
    std::filesystem::resize_file(huge, 100u << 20);  // sparse: no 100 MB are written
    const auto config = scratch.path() / "small.json";
    // Lowers the limit to 100 bytes, so that an ordinary chart from the content becomes too large
    // and the setting is seen to take effect.
    ASSERT_TRUE(engine::replaceTextFile(config, R"({"fileLimits":{"chartBytes":100}})").ok());
    const std::string chart = (CONTENT / "Chart" / "1004.json").string();
    struct Case {
        std::string arguments;
        std::string said;
    };
    // /dev/zero never ends, so a program that read it before looking at its type or size would not
    // finish. The pipe is tried both as the chart and as the music.
    const Case cases[] = {
        {"sim --autoplay --chart " + fifo.string(), fifo.string() + " is a FIFO (named pipe), not a regular file"},
        {"play --headless --frames 5 --chart " + chart + " --audio " + fifo.string(),
         fifo.string() + " is a FIFO (named pipe), not a regular file"},
        {"sim --autoplay --chart /dev/zero", "/dev/zero is a character device, not a regular file"},
        {"sim --autoplay --chart " + huge.string(),
         huge.string() + " is 104857600 bytes, more than the 8388608 bytes a file of its kind may have"},
        {"sim --autoplay --config " + config.string() + " --chart " + chart, "more than the 100 bytes a file of its kind may have"},
    };
    for (const Case& c : cases) {
        const Outcome run = runProgramOrStop(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << ": " << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    }
    const auto marked = scratch.path() / "marked.json";
    // Puts the three bytes of a UTF-8 byte-order mark before a chart that is otherwise good, so
    // the mark is the one thing that could make the run fail.
    ASSERT_TRUE(engine::replaceTextFile(marked, "\xEF\xBB\xBF" + engine::readTextFile(chart).value()).ok());
    const Outcome played = runProgram("sim --autoplay --chart " + marked.string());
    EXPECT_EQ(played.status, 0) << "a byte-order mark is skipped: " << played.out;
}

TEST(CommandLine, HeadlessPlayDrawsTheHomeList) {
    Scratch scratch;
    const auto picture = scratch.path() / "home.png";
    const Outcome run = runProgram("play --headless --frames 70 --screenshot " + picture.string());
    if (run.status != 0 && run.out.find("cannot draw headless") != std::string::npos) GTEST_SKIP() << run.out;
    ASSERT_EQ(run.status, 0) << run.out;
    // The picture is not compared with another; the size rules out an empty or cut-off file.
    // file_size throws when the file is missing, which fails the test too.
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
}

TEST(CommandLine, PlayTriesAChartWithItsMusicAndRefusesMusicThatIsNotOggVorbis) {
    Scratch scratch;
    const std::string chart = (CONTENT / "Chart" / "1004.json").string();
    // The good pair is played first. It also shows whether this machine can draw at all, and if
    // not the test is skipped before the refusal is tried.
    const Outcome good =
        runProgram("play --headless --autoplay --frames 200 --chart " + chart + " --audio " + (CONTENT / "Clip" / "1004.ogg").string());
    if (good.status != 0 && good.out.find("cannot draw headless") != std::string::npos) GTEST_SKIP() << good.out;
    EXPECT_EQ(good.status, 0) << good.out;

    const auto notOgg = scratch.path() / "song.ogg";
    // The name ends in .ogg but the text begins like a WAVE file, so the refusal has to come from
    // the content and not from the extension.
    ASSERT_TRUE(engine::replaceTextFile(notOgg, "RIFF....WAVE").ok());
    const Outcome bad = runProgram("play --headless --frames 5 --chart " + chart + " --audio " + notOgg.string());
    EXPECT_EQ(bad.status, 2) << bad.out;
    EXPECT_NE(bad.out.find(notOgg.string()), std::string::npos) << bad.out;
}

TEST(CommandLine, TheLogGoesToItsFileInTheDataFolderAndOnlyFailuresToTheTerminalUnlessVerbose) {
    Scratch scratch;
    const auto config = scratch.path() / "broken.json";
    // An unfinished object gives a sure warning while the program still runs on, so one run yields
    // both a warning and info lines.
    ASSERT_TRUE(engine::replaceTextFile(config, "{").ok());
    // There is no autoplay option, so nobody touches the first tile and the board logs the info
    // line looked for below.
    const std::string simWithoutPlayer = "sim --data-dir " + scratch.path().string() + " --config " + config.string();
    const std::string warning = "quartet: warning: Configuration: " + config.string();
    const std::string info = "quartet: gfwui absent";  // the board's own line when its first tile is missed

    // The two runs differ only in --verbose, so the info line turning up in the second one alone
    // is the option's doing.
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
    // The file has its own format: the level stands without the program's name and is padded to
    // the width of "warning", which is why four spaces follow "info" below.
    EXPECT_NE(log->find(" warning Configuration: " + config.string()), std::string::npos) << *log;
    EXPECT_NE(log->find(" info    gfwui absent"), std::string::npos) << "both runs wrote every line to the file: " << *log;
}

TEST(CommandLine, ASecondProgramOnADataFolderInUseSaysSoAndEndsWithAFailure) {
    Scratch scratch;
    const std::string sim =
        "sim --autoplay-tiles 2 --chart " + (CONTENT / "Chart" / "1001.json").string() + " --data-dir " + scratch.path().string();
    {
        // The lock is held by the test's own process, so the refusal must name getpid(). It is let
        // go at the end of this block, before the last run; without the block that run would be
        // refused as well.
        const auto held = engine::DataFolderLock::take(scratch.path());
        ASSERT_TRUE(held.ok() && held->held());
        const Outcome refused = runProgram(sim);
        // Status 1 and not 2: the arguments are good, and the same command succeeds once the
        // folder is free.
        EXPECT_EQ(refused.status, 1) << refused.out;
        EXPECT_NE(refused.out.find("quartet: error: the data folder " + scratch.path().string() +
                                   " is in use by another quartet (process " + std::to_string(getpid()) + ")"),
                  std::string::npos)
            << refused.out;
        EXPECT_FALSE(std::filesystem::exists(scratch.path() / "settings.db")) << "the refused program opened no store";
    }
    // The same command on the same folder, so a lock left behind by either process would show
    // here.
    const Outcome free = runProgram(sim);
    EXPECT_EQ(free.status, 0) << "once the first lets go, the folder is free: " << free.out;
}

TEST(CommandLine, ASecretOfOneLetterIsRefusedAndTheRunEnds) {
    // The text before the program's name holds the variable and then the timeout, so a run that
    // did not end would give a status other than 0.
    const Outcome run =
        quartet::testing::runShell(quartet::testing::programCommand("sim --autoplay", "QUARTET_ADJUST_APP_TOKEN=a timeout 60"));
    EXPECT_EQ(run.status, 0) << run.out;
    // A value that is too short costs a warning and not the run. The message names the variable
    // and the least length, but not the value itself.
    EXPECT_NE(
        run.out.find("quartet: warning: Configuration: the environment variable QUARTET_ADJUST_APP_TOKEN: a secret must be at least 8 "
                     "characters long"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"completed\":true"), std::string::npos) << "the report is written out, its letters whole: " << run.out;
}

TEST(CommandLine, AnAdvertisementThatWouldNeverCloseIsRefusedAndTheRunEnds) {
    Scratch scratch;
    const auto config = scratch.path() / "ads.json";
    // 1e30 is a valid JSON number, so the file parses and it is the range of 0 to 120 that refuses
    // it. The run must then end as usual, which it could not do behind an advertisement shown for
    // that long.
    ASSERT_TRUE(engine::replaceTextFile(config, R"({"localAdService": {"showSeconds": 1e30}})").ok());
    const Outcome run = runProgram("sim --autoplay --chart " + (CONTENT / "Chart" / "1001.json").string() + " --config " + config.string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(
        run.out.find("quartet: warning: Configuration: " + config.string() + ": localAdService.showSeconds: 1e+30 is outside 0 to 120"),
        std::string::npos)
        << run.out;
}

// The gems a whole-game run reports on its one line that is a JSON object (the log's lines start
// with the program's name), or -1 when its report does not read.
int gemsOf(const Outcome& run) {
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        // Log lines and the report come mixed in `out`, so the report is known by its opening
        // brace. The first such line decides and later ones are not looked at.
        if (!line.starts_with('{')) continue;
        const auto report = engine::readJson<GameSimReport>(line);
        return report ? report->gems : -1;
    }
    // No line looked like a report. As the balances expected by the callers are 150 or more for
    // charts that cost no gems, -1 cannot pass for one of them.
    return -1;
}

// The runs share one data folder, and the balances tell which of them were saved. For a chart
// worth 20 gems they report 170, 190, 190 and 190: the first run is saved, and each later one
// starts from its 170. Had the run on the full or the read-only disk been saved, a later one would
// report 210 or more. The order of the steps therefore matters.
TEST(CommandLine, AFullOrReadOnlyDiskKeepsTheSavedGameSaysSoAndTheNextRunReadsIt) {
    const Scratch scratch{"cli-disk"};
    quartet::testing::SmallDisk disk(scratch / "disk");
    // A full or read-only disk needs a file system of its own, and mounting one takes rights the
    // test may not have.
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.whyNot() << "); SettingsStore's faulty-disk tests stand in";
    const std::filesystem::path chart = CONTENT / "Chart" / "1002.json";
    const int earned = SongData::Parse(engine::readTextFile(chart).value())->header.gemsToEarn;
    const std::string sim = "sim --autoplay --data-dir " + disk.path().string() + " --chart " + chart.string();

    const Outcome first = runProgram(sim);
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_EQ(gemsOf(first), 150 + earned) << first.out;

    disk.fill();
    const Outcome full = runProgram(sim);
    EXPECT_EQ(full.status, 1) << "progress could not be saved: " << full.out;
    EXPECT_EQ(gemsOf(full), 150 + 2 * earned) << "the saved game was read: " << full.out;
    EXPECT_NE(full.out.find("error: progress of this run could not be saved: the disk is full"), std::string::npos) << full.out;
    // Space is given back before the disk is made read-only, so the next run meets one fault and
    // its message can be told from the last.
    disk.makeRoom();

    ASSERT_TRUE(disk.setReadOnly(true));
    const Outcome readOnly = runProgram(sim);
    EXPECT_EQ(readOnly.status, 1) << readOnly.out;
    // Still twice the chart's gems and not three times, which shows that the run on the full disk
    // left nothing behind.
    EXPECT_EQ(gemsOf(readOnly), 150 + 2 * earned) << "a read-only store is read: " << readOnly.out;
    EXPECT_NE(readOnly.out.find("the data folder is read-only"), std::string::npos) << readOnly.out;
    ASSERT_TRUE(disk.setReadOnly(false));

    const Outcome next = runProgram(sim);
    // Status 0 shows that saving works again in the same folder, without any repair by hand.
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_EQ(gemsOf(next), 150 + 2 * earned) << "the first run's saved game is still there: " << next.out;
    // No file in the folder may have ".broken-" in its name, so neither fault may leave the saved
    // game under such a name.
    for (const auto& entry : std::filesystem::directory_iterator(disk.path()))
        EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
}

TEST(CommandLine, EveryModeReportsABrokenConfigurationWithItsPathAndKeyPath) {
    Scratch scratch;
    struct Case {
        const char* mode;
        const char* file;
        const char* text;
        const char* said;
    };
    // The cases differ in how far the file gets: wrong types and a value out of range are named by
    // their key path, while text that is not UTF-8 or not complete fails as a whole. The byte \xff
    // cannot occur in UTF-8.
    const Case cases[] = {
        {"sim", "type.json", R"({"localAdService":{"showSeconds":"long"}})", "localAdService.showSeconds: expected a number"},
        {"sim", "range.json", R"({"localAdService":{"fillRate":7}})", "localAdService.fillRate: 7 is outside 0 to 1"},
        {"play --headless --frames 2", "utf8.json", "{\"application\":{\"identifier\":\"\xff\"}}", "not valid UTF-8"},
        {"play --headless --frames 2", "notjson.json", "{", "ends before the JSON is complete"},
        {"play", "nested.json", R"({"GoogleAdMobController":{"bannerAdUnitId":5}})",
         "GoogleAdMobController.bannerAdUnitId: expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " with " + c.file);
        const auto config = scratch.path() / c.file;
        ASSERT_TRUE(engine::replaceTextFile(config, c.text).ok());
        // Without a display, play runs headless with the autoplay player.
        const Outcome run = quartet::testing::runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(QUARTET_PROGRAM) + " " + c.mode +
                                                       " --data-dir " + scratch.path().string() + " --config " + config.string());
        // Only this case is passed over; the sims and any later cases are still checked.
        if (run.status != 0 && run.out.find("cannot draw headless") != std::string::npos) continue;
        // A broken configuration never stops the program in these modes: it warns, falls back and
        // ends normally.
        EXPECT_EQ(run.status, 0) << "the defaults are used: " << run.out;
        // The path is looked for together with the warning's prefix, and the detail separately on
        // the next line, because the text between them depends on the kind of mistake.
        EXPECT_NE(run.out.find("warning: Configuration: " + config.string() + ": "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    }
}

}  // namespace
