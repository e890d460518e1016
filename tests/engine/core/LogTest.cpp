/*
 * Drives a Log and looks at what reaches its three outlets: the sink, the capture and the file.
 * SinkLog gathers the first two and Folder gives the file a place of its own. The tests cover
 * which lines each outlet gets, how secrets are blotted out before any of them, and what happens
 * when the file fails. The last two use LogFile alone, for its rotation and its error on opening.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "support/ScratchFolder.h"

using namespace quartet::engine;

namespace {

struct Folder {
    const quartet::testing::ScratchFolder scratch{"log"};
    // Members are initialised in the order they are declared, so scratch has to stay above this
    // one.
    const std::filesystem::path& path = scratch.path();
};

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A log whose sink keeps what it is given.
struct SinkLog {
    Log log;
    std::vector<std::pair<LogLevel, std::string>> sunk;
    SinkLog() {
        // The sink holds this, so a SinkLog has to stay where it was made and not be copied or
        // moved. The text arrives as a view and is copied into a string to be kept.
        log.setSink([this](LogLevel level, std::string_view text) { sunk.emplace_back(level, std::string(text)); });
        log.startCapture();
    }
};

}  // namespace

TEST(Log, TheDebugSwitchSilencesInfoLinesButNeverAFailure) {
    SinkLog s;
    s.log.setEnabled(false);
    s.log.write("Gamw overr");
    s.log.warning("settings: database 'x' is broken; set aside");
    s.log.error("settings: could not save key 'Gems'");
    const auto lines = s.log.capturedLines();
    // The info line is missing from the capture as well as from the sink, so the switch acts
    // before either.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_EQ(s.log.captured(), (std::vector<std::string>{"settings: database 'x' is broken; set aside", "settings: could not save key 'Gems'"}))
        << "captured texts carry no level";
    EXPECT_EQ(s.sunk.size(), 2u);
}

TEST(Log, TheSinkGetsLinesFromItsLevelOnAndTheFileGetsEveryLineWithItsTimeAndLevel) {
    Folder folder;
    SinkLog s;
    auto file = LogFile::open(folder.path / "quartet.log");
    ASSERT_TRUE(file.ok()) << file.error().message;
    // The log takes the file over; from here on the test reads it by its path.
    s.log.setFile(std::move(file.value()));
    // This level holds back lines from the sink alone: two of the three written below arrive
    // there, and the file gets all three.
    s.log.setSinkLevel(LogLevel::Warning);
    s.log.write("detected collision");
    s.log.warning("a chart entry names lane 7, which the board does not have");
    s.log.error("the chart of this song cannot be played");
    EXPECT_EQ(s.sunk, (std::vector<std::pair<LogLevel, std::string>>{
                          {LogLevel::Warning, "a chart entry names lane 7, which the board does not have"},
                          {LogLevel::Error, "the chart of this song cannot be played"}}));
    const auto lines = linesOf(folder.path / "quartet.log");
    // The log still has the file open while it is read here, so a line left waiting in a buffer
    // would be missing.
    ASSERT_EQ(lines.size(), 3u) << "every line is in the file as soon as it is written";
    // Date and time to the millisecond, then a space. The level after it is filled up to eight
    // characters, so the texts line up: four spaces follow info, one follows warning.
    const std::string stamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(stamp + "info    detected collision"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(stamp + "warning a chart entry names lane 7, .*"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(stamp + "error   the chart of this song cannot be played"))) << lines[2];
}

TEST(Log, AReportReachesTheSinkWhateverItsLevelAndTheDebugSwitchUnlabelled) {
    Folder folder;
    SinkLog s;
    auto file = LogFile::open(folder.path / "quartet.log");
    ASSERT_TRUE(file.ok()) << file.error().message;
    s.log.setFile(std::move(file.value()));
    s.log.setSinkLevel(LogLevel::Error);
    // Both barriers are up at once: info lines are switched off and the sink takes errors alone.
    // The report passes, while the plain line after it reaches neither the sink nor the file.
    s.log.setEnabled(false);
    s.log.report("run {\"completed\":true}");
    s.log.write("detected collision");
    EXPECT_EQ(s.sunk, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Report, "run {\"completed\":true}"}}));
    EXPECT_EQ(Log::labelled(LogLevel::Report, "run {}"), "run {}") << "the terminal shows a report as it is, not as a failure";
    const auto lines = linesOf(folder.path / "quartet.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(" report  run {\"completed\":true}")) << lines[0];
}

TEST(Log, SecretsStayOutOfTheFileTheSinkAndTheCapture) {
    Folder folder;
    SinkLog s;
    s.log.setFile(LogFile::open(folder.path / "quartet.log").value());
    // Has to come before the line that holds it, since the file has the line as soon as it is
    // written.
    s.log.addSecret("hunter2-secret");
    s.log.error("GET https://db.example/.json?auth=hunter2-secret failed");
    const auto file = linesOf(folder.path / "quartet.log");
    ASSERT_EQ(file.size(), 1u);
    EXPECT_NE(file[0].find("auth=[redacted] failed"), std::string::npos) << file[0];
    ASSERT_EQ(s.sunk.size(), 1u);
    EXPECT_EQ(s.sunk[0].second, "GET https://db.example/.json?auth=[redacted] failed");
    // Looks for a part of the secret, so a remainder left in the capture would be noticed too.
    EXPECT_FALSE(s.log.contains("hunter2"));
}

TEST(Log, RedactionEndsAndHidesEveryStretchAnySecretCoversOnce) {
    struct Case {
        const char* label;
        std::vector<std::string> secrets;
        std::string line;
        std::string written;
    };
    // The first two secrets also occur inside the word [redacted] itself, so searching the
    // replaced text again would never end. Overlapping finds become one stretch: in xababababx the
    // secret starts at 1, 3 and 5, which together cover 1 to 8 and leave a single mark. Finds that
    // merely touch, as with left-key and right-key, keep a mark each.
    const std::vector<Case> cases = {
        {"a secret inside the word put in its place", {"redact"}, "redact me", "[redacted] me"},
        {"a one-letter secret", {"a"}, "a banana", "[redacted] b[redacted]n[redacted]n[redacted]"},
        {"overlapping secrets", {"token-1234", "1234-tail"}, "id=token-1234-tail!", "id=[redacted]!"},
        {"a secret that overlaps itself", {"abab"}, "xababababx", "x[redacted]x"},
        {"one secret inside another", {"inner", "the-inner-part"}, "see the-inner-part and inner", "see [redacted] and [redacted]"},
        {"secrets side by side", {"left-key", "right-key"}, "left-keyright-key.", "[redacted][redacted]."},
        {"no secret in the line", {"hunter2-secret"}, "nothing to hide", "nothing to hide"},
    };
    for (const Case& c : cases) {
        // A new log for each case, or the secret "a" of the second would blot out letters in those
        // after it.
        SinkLog s;
        for (const std::string& secret : c.secrets) s.log.addSecret(secret);
        s.log.warning(c.line);
        ASSERT_EQ(s.sunk.size(), 1u) << c.label;
        EXPECT_EQ(s.sunk[0].second, c.written) << c.label;
    }
}

TEST(Log, AFileThatCannotBeWrittenIsReportedOnceAndTheLogGoesOnWithoutIt) {
    SinkLog s;
    auto full = LogFile::open("/dev/full");  // every write fails: no space left
    // Where this device does not exist there is no full disk to try, so the test is skipped.
    if (!full) GTEST_SKIP() << full.error().message;
    s.log.setFile(std::move(full.value()));
    s.log.write("first");
    s.log.write("second");
    const auto lines = s.log.capturedLines();
    // The first line is kept, then its failed write adds an error, and the second line adds none:
    // the file has been given up by then.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "first");
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_NE(lines[1].text.find("/dev/full"), std::string::npos) << lines[1].text;
    EXPECT_NE(lines[1].text.find("the log goes on without its file"), std::string::npos) << lines[1].text;
    EXPECT_EQ(lines[2].text, "second");
    EXPECT_EQ(s.sunk.size(), 3u);
}

TEST(LogFile, PastItsSizeTheFileRotatesKeepingTwoOlderFilesOfWholeLines) {
    Folder folder;
    constexpr std::uintmax_t LIMIT = 100;
    // Nothing here makes the logs folder, so opening the file has to.
    auto opened = LogFile::open(folder.path / "logs" / "quartet.log", LIMIT);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    LogFile& file = *opened.value();
    constexpr int LINES = 40;  // ten bytes each: four files' worth
    for (int i = 0; i < LINES; ++i) ASSERT_TRUE(file.append("line " + std::to_string(1000 + i)).ok());
    const auto current = linesOf(file.path());
    const auto older = linesOf(file.olderFile(1));
    const auto oldest = linesOf(file.olderFile(2));
    ASSERT_EQ(current.size(), 10u);
    EXPECT_EQ(current.back(), "line 1039");
    EXPECT_EQ(older.back(), "line 1029") << "the newer older file ends where the current one begins";
    EXPECT_EQ(oldest.back(), "line 1019");
    EXPECT_EQ(oldest.front(), "line 1010") << "the first ten lines are gone";
    EXPECT_FALSE(std::filesystem::exists(file.olderFile(3)));
    for (const auto& path : {file.path(), file.olderFile(1), file.olderFile(2)}) EXPECT_LE(std::filesystem::file_size(path), LIMIT);

    // Closes the file before it is opened again; the reference taken from it above must not be
    // used after this.
    opened.value().reset();
    auto again = LogFile::open(folder.path / "logs" / "quartet.log", LIMIT);
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE(again.value()->append("line 1040").ok());
    EXPECT_EQ(linesOf(again.value()->olderFile(1)).back(), "line 1039") << "a file opened again counts what it already holds";
}

TEST(LogFile, AFileThatCannotBeMadeSaysWhichAndWhy) {
    // /dev/null is a device and not a folder, so nothing can be made beneath it, whatever rights
    // the test runs with.
    const auto opened = LogFile::open("/dev/null/quartet/quartet.log");
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.error().message.find("/dev/null/quartet/quartet.log"), std::string::npos) << opened.error().message;
}
