/*
 * Plays a headless session with the local services installed and compares its reports with one
 * expected list, twice: as read back from the report file and as kept in memory by the engine. The
 * ad counts, the services and the stored registration are set before the launch, because reports
 * are already made during start-up.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "AdsWorld.h"
#include "engine/json/JsonReader.h"
#include "game/integration/Configuration.h"

using namespace quartet;
using quartet::testing::AdsWorld;
using Lines = std::vector<std::string>;

namespace {
struct ReportFileTest : AdsWorld {};
}  // namespace

TEST_F(ReportFileTest, AfterAHeadlessRunTheReportFileHoldsEveryReportInOrder) {
    // With both counts at 1, the single interstitial closed below is enough to bring the Singular
    // start and first_ad_closed.
    api.SingularAdCount = 1;
    api.AdCount = {1};
    api.AdCountEventName = {"first_ad_closed"};
    Configuration configuration;
    configuration.localAdService = adBehaviour;
    auto& l = start([&](engine::Engine& e) {
        installLocalServices(e, configuration, folder);
        e.settings().setString("Singular", "Registered");
    });
    runUntilLoaded();
    int calls = 0;
    showAndCloseInterstitial(calls);
    l.driver.step();

    Lines written;
    std::ifstream in(folder / REPORT_FILE_NAME);
    for (std::string line; std::getline(in, line);) {
        engine::Result<engine::Report> report = engine::readJson<engine::Report>(line);
        ASSERT_TRUE(report) << line;
        // Each line of the file is a JSON document of its own. A report with an empty name leaves
        // a trailing space here, which is why the expected "singular adRevenue " ends in one.
        written.push_back(report->service + " " + report->report + " " + report->name);
    }
    const Lines expected = {"analytics event Interstitial_Requested",  // start-up
                            "analytics event login",
                            "analytics event interstitial_shown",
                            "singular adRevenue ",
                            "adjust adRevenue ",
                            "singular start production",  // the first closed interstitial
                            "singular event GreenEye",
                            "analytics event Blackeye",
                            "analytics event Interstitial_Requested",
                            "analytics event first_ad_closed"};
    EXPECT_EQ(written, expected);
    Lines kept;
    for (const auto& r : l.engine.services().reports().reports()) kept.push_back(r.service + " " + r.report + " " + r.name);
    EXPECT_EQ(kept, expected);
}
