/*
 * Checks that analytics and attribution calls end up in one shared report log, kept in memory and,
 * once a file is opened, appended to it as JSON lines. The tests call the services as a game
 * would, then compare the reports in memory with the lines read back from disk. The file has to be
 * opened before the calls whose lines are expected in it. Failures are covered too: a line left
 * unfinished by an earlier run, and a path that cannot be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/json/JsonReader.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/LocalAttribution.h"
#include "engine/services/ReportLog.h"
#include "engine/services/Services.h"
#include "support/ScratchFolder.h"

using namespace quartet::engine;
namespace fs = std::filesystem;

namespace {

// Each path is built from the member above it, so the order of declaration matters.
struct ReportLogTest : ::testing::Test {
    Engine e;
    quartet::testing::ScratchFolder scratch{"reports"};
    fs::path folder = scratch / "reports";  // made by the log itself where a test needs it
    fs::path file = folder / "reports.jsonl";

    void SetUp() override {
        e.log().setSink({});
        // Needed by the test that looks for a logged message; contains() searches what was
        // captured.
        e.log().startCapture();
    }
    // Opens the file afresh on each call, so it sees what has reached the disk. A missing file
    // gives an empty list.
    std::vector<std::string> lines() const {
        std::ifstream in(file);
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);) found.push_back(line);
        return found;
    }
};

// The spaces stay even when a part is empty, so a report without a name ends in one, as "singular
// adRevenue " does below.
std::string summary(const Report& r) { return r.service + " " + r.report + " " + r.name; }

}  // namespace

TEST_F(ReportLogTest, EveryReportIsKeptAndAppendedAsOneJsonLineInOrder) {
    ASSERT_TRUE(e.services().reports().openFile(file));
    Services& s = e.services();
    s.analytics().logEvent("GameOver");
    s.singular().start({});
    s.adjust().start({"app-token-secret", AttributionEnvironment::Sandbox});
    s.adjust().event("abc123");
    s.singular().adRevenue({"Admob", 1.5, "USD", ""});
    s.analytics().logLogin();

    // For a start the name is the environment, and default settings give production. The order is
    // that of the calls across all services, not grouped by service.
    const std::vector<std::string> expected = {"analytics event GameOver", "singular start production", "adjust start sandbox",
                                               "adjust event abc123",      "singular adRevenue ",       "analytics event login"};
    std::vector<std::string> kept;
    for (const Report& r : s.reports().reports()) kept.push_back(summary(r));
    EXPECT_EQ(kept, expected);

    std::vector<std::string> written;
    for (const std::string& line : lines()) {
        Result<Report> report = readJson<Report>(line);
        ASSERT_TRUE(report) << line;
        // The sample time only supplies the length, 24 characters. A fixed width with three digits
        // of milliseconds keeps the times sortable as text.
        EXPECT_EQ(report->time.size(), std::string("2024-01-01T00:00:00.000Z").size()) << report->time;
        EXPECT_EQ(report->time.back(), 'Z');
        EXPECT_EQ(line.find("app-token-secret"), std::string::npos) << "the app token is a secret";
        written.push_back(summary(*report));
        if (report->report == "adRevenue") {
            // 1.5 is exact in binary, so it survives the trip through JSON and can be compared for
            // equality.
            EXPECT_EQ(report->revenue, 1.5f);
            EXPECT_EQ(report->currency, "USD");
            EXPECT_EQ(report->source, "Admob");
        }
    }
    EXPECT_EQ(written, expected);
}

TEST_F(ReportLogTest, ASecondStartInOneRunIsHarmless) {
    Attribution& adjust = e.services().adjust();
    EXPECT_FALSE(adjust.isStarted());
    adjust.start({"first", AttributionEnvironment::Production});
    adjust.start({"second", AttributionEnvironment::Sandbox});
    EXPECT_TRUE(adjust.isStarted());
    EXPECT_EQ(e.services().reports().reportsOf("adjust").size(), 1u);
    // The first start's settings stay in force, and the second leaves no report. The cast to a
    // reference throws if the service is of another type.
    EXPECT_EQ(dynamic_cast<LocalAttribution&>(adjust).started()->appToken, "first");
}

TEST_F(ReportLogTest, ALineCutShortByACrashDoesNotSwallowTheNextReport) {
    fs::create_directories(folder);
    // The text stops inside a string and has no line break. Opening the log must end that line
    // first; otherwise the next report would be glued to it and neither could be parsed.
    std::ofstream(file) << "{\"time\":\"2024-01-01T00:00:00.000Z\",\"service\":\"analy";
    ASSERT_TRUE(e.services().reports().openFile(file));
    e.services().analytics().logEvent("after");
    const std::vector<std::string> found = lines();
    ASSERT_EQ(found.size(), 2u);
    Result<Report> report = readJson<Report>(found[1]);
    ASSERT_TRUE(report) << found[1];
    EXPECT_EQ(report->name, "after");
}

TEST_F(ReportLogTest, AFileThatCannotBeOpenedIsReportedAndReportsStayInMemory) {
    fs::create_directories(folder);
    // A plain file stands where the path needs a folder, so opening fails whatever the user's
    // permissions, even for root.
    std::ofstream(folder / "not-a-folder") << "x";
    const fs::path impossible = folder / "not-a-folder" / "reports.jsonl";
    EXPECT_FALSE(e.services().reports().openFile(impossible));
    EXPECT_TRUE(e.log().contains("Reports: cannot open " + impossible.string()));
    e.services().analytics().logEvent("kept");
    ASSERT_EQ(e.services().reports().reports().size(), 1u);
    EXPECT_EQ(e.services().reports().reports()[0].name, "kept");
}
