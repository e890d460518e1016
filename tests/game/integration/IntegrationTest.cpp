/*
 * Tests how Integration decides which attribution services an installation uses and when they
 * start, and how it and LevelStats report milestones. On the first launch the second of the clock
 * settles each registration, which is then kept in the settings. Closed interstitials later start
 * the registered services, and StartSDK starts them again on following launches. Milestones pair a
 * list of thresholds with lists of event names by index and go to analytics, Singular and Adjust.
 * Since settings outlast a launch, a test calls start() twice to play the next launch, and takes a
 * mark in the event list to see only what one call reported.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "AdsWorld.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalAttribution.h"
#include "game/integration/LevelStats.h"

using namespace quartet;
using quartet::testing::AdsWorld;
using Lines = std::vector<std::string>;

namespace {

// The helpers reach into the current launch, so they may be used only after start(). The services
// belong to that launch, and a reference to one has to be fetched again after another start().
struct IntegrationTest : AdsWorld {
    Integration& integration() { return *Integration::instance; }
    engine::LocalAttribution& attribution(bool adjust) {
        engine::Services& s = launch->engine.services();
        // A cast to a reference throws std::bad_cast when the service is of another type, so a
        // wrong setup fails the test at this point.
        return dynamic_cast<engine::LocalAttribution&>(adjust ? s.adjust() : s.singular());
    }
    // Events of a service reported since a mark.
    Lines since(std::string_view service, std::size_t mark) {
        const Lines all = launch->events(service);
        // Clamping the mark to the size gives an empty list, and not an iterator past the end,
        // when the mark lies beyond the events.
        return Lines(all.begin() + static_cast<long>(std::min(mark, all.size())), all.end());
    }
};

// A moment of the local day, as the device's clock would give it.
std::chrono::system_clock::time_point localTime(int hour, int minute, int second) {
    // tm counts years from 1900 and months from 0, so this is 15 January 2024. mktime reads the
    // fields as local time, and tm_isdst = -1 lets it find out by itself whether daylight saving
    // applies.
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 15;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

}  // namespace

// A service is registered when the second is not above its setting. Adjust, set to 42, is
// registered at second 42 but not at 43, and Singular, set to 30, only at 17. Seconds run from 0
// to 59, which is why 59 takes in every installation and -1 none.
TEST_F(IntegrationTest, TheFirstLaunchRegistersEachServiceByTheSecondOfTheClock) {
    api.SingularTime = 30;
    api.SingularAdCount = 3;
    api.KochavaTime = 59;   // registers every installation
    api.TenjinTime = -1;    // registers none
    api.AdjustTime = 42;
    struct Case {
        int second;
        const char* singular;
        const char* adjust;
    };
    for (const Case c : {Case{42, "NotRegistered", "Registered"}, Case{17, "Registered", "Registered"}, Case{43, "NotRegistered", "NotRegistered"}}) {
        // The old launch has to be gone before its folder is deleted, or it could still use or
        // rewrite the settings in it.
        launch.reset();
        std::filesystem::remove_all(folder);  // a fresh installation
        auto& l = start();
        // The clock has to be in place before Initialized(), which reads the second from it.
        integration().clock = [c] { return localTime(12, 0, c.second); };
        integration().Initialized();
        EXPECT_EQ(settings().getString("Singular"), c.singular) << c.second;
        EXPECT_EQ(settings().getString("Kochava"), "Registered") << c.second;
        EXPECT_EQ(settings().getString("Tenjin"), "NotRegistered") << c.second;
        EXPECT_EQ(settings().getString("Adjust"), c.adjust) << c.second;
        const bool singular = std::string(c.singular) == "Registered";
        EXPECT_EQ(l.logged("Greeneye"), singular) << c.second;
        EXPECT_EQ(l.logged("Singular time   30  Singular ad count   3"), singular) << c.second;
        EXPECT_TRUE(l.logged("Blueeye"));
        EXPECT_FALSE(l.logged("Pinkeye"));
    }
}

// Second 17 registers Singular on the first launch. Second 42 is above 30 and would refuse it, so
// finding "Registered" after the second launch shows that the stored answer stands and the clock
// is not asked again.
TEST_F(IntegrationTest, LaterLaunchesKeepTheRegistrationAndSaySo) {
    api.SingularTime = 30;
    start();
    integration().clock = [] { return localTime(12, 0, 17); };
    integration().Initialized();
    auto& l = start();
    integration().clock = [] { return localTime(12, 0, 42); };
    integration().Initialized();
    for (const char* line : {"Singular Not opening first time", "Kochava Not opening first time", "Tenjin Not opening first time",
                             "Adjust Not opening first time"})
        EXPECT_TRUE(l.logged(line)) << line;
    EXPECT_EQ(settings().getString("Singular"), "Registered");
    EXPECT_FALSE(l.logged("Greeneye"));
}

// Both services are registered beforehand and AdClose stands at 2, so one more close reaches the
// limit of 3. Registration alone starts nothing, as the check before the close shows. The start
// leaves the RegInit flags behind, and the next launch starts both services through StartSDK
// without another advertisement.
TEST_F(IntegrationTest, TheThirdClosedInterstitialStartsSingularAndAdjustAndLaterLaunchesRestartThem) {
    api.SingularAdCount = 3;
    api.AdjustAdCount = 3;
    api.Sandbox = 1;
    auto& l = start([](engine::Engine& e) {
        e.settings().setString("Singular", "Registered");
        e.settings().setString("Adjust", "Registered");
        e.settings().setInt("AdClose", 2);
    });
    runUntilLoaded();
    EXPECT_FALSE(attribution(false).isStarted());
    int calls = 0;
    showAndCloseInterstitial(calls);

    EXPECT_TRUE(attribution(false).isStarted());
    EXPECT_EQ(l.events("singular"), (Lines{"GreenEye"}));
    EXPECT_EQ(settings().getInt("SingularRegInit"), 1);
    ASSERT_TRUE(attribution(true).started());
    EXPECT_EQ(attribution(true).started()->appToken, "adjust-app-token");
    // api.Sandbox = 1 has to arrive here as the sandbox environment, on the first start as well as
    // on the restart.
    EXPECT_EQ(attribution(true).started()->environment, engine::AttributionEnvironment::Sandbox);
    EXPECT_EQ(l.events("adjust"), (Lines{"start1"}));
    EXPECT_EQ(settings().getInt("AdjustRegInit"), 1);
    const Lines analytics = l.events("analytics");
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "Blackeye"), analytics.end());
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "whiteeye"), analytics.end());
    for (const char* line : {"Singular Initialization", "GREENEYE", "Adjust Init", "Adjust Event Trigger"})
        EXPECT_TRUE(l.logged(line)) << line;

    // A new launch over the same settings: the services are stopped again, but what was registered
    // and started before is still on record.
    auto& next = start();
    EXPECT_FALSE(attribution(false).isStarted());
    integration().StartSDK();
    EXPECT_TRUE(attribution(false).isStarted());
    ASSERT_TRUE(attribution(true).started());
    EXPECT_EQ(attribution(true).started()->environment, engine::AttributionEnvironment::Sandbox);
    EXPECT_TRUE(next.events("singular").empty()) << "a restart reports no events";
    EXPECT_TRUE(next.events("adjust").empty());
}

// A call reports all thresholds passed so far that are still pending. Level 6 passes 1 and 5
// together, a second 6 finds nothing left, and 12 adds only 10.
TEST_F(IntegrationTest, LevelMilestonesFireOnceEachInIndexOrder) {
    api.SingularTriggerLevelReached = {1, 5, 10};
    api.FirebaseTriggeredLevelReachedEventname = {"level_1", "level_5", "level_10"};
    api.SingularTriggerLevelReachedEventname = {"sg_1", "sg_5", "sg_10"};
    api.AdjustTriggeredLevelReachedEventname = {"adj001", "adj005", "adj010"};
    auto& l = start();
    // Singular is started by hand because it would otherwise report no events, as the session test
    // shows.
    l.engine.services().singular().start({});
    struct Case {
        int level;
        Lines analytics, adjust;
    };
    const Case cases[] = {{6, {"level_1", "level_5"}, {"adj001", "adj005"}}, {6, {}, {}}, {12, {"level_10"}, {"adj010"}}};
    for (const Case& c : cases) {
        const std::size_t analyticsMark = l.events("analytics").size(), adjustMark = l.events("adjust").size();
        const std::size_t singularMark = l.events("singular").size();
        integration().OnLevelReached(c.level);
        EXPECT_EQ(since("analytics", analyticsMark), c.analytics) << c.level;
        EXPECT_EQ(since("adjust", adjustMark), c.adjust) << c.level;
        EXPECT_EQ(since("singular", singularMark).size(), c.analytics.size()) << c.level;
    }
    EXPECT_LT(l.indexOf("Firebase Level Triggered level_1"), l.indexOf("Firebase Level Triggered level_5"));
    EXPECT_LT(l.indexOf("Singular Level Triggered sg_1"), l.indexOf("Event Level Triggered sg_1"));
    // A reported milestone is stored as 0. The default of 1 makes a key that was never written
    // fail the check.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(settings().getInt("EventLevelReached" + std::to_string(i), 1), 0);
}

// The thresholds in kochavaTriggerSessionReached hold for the events of all three services. Three
// sessions pass both entries at once. Analytics and Adjust report them without having been started
// here, while Singular stays silent until its own start.
TEST_F(IntegrationTest, SessionMilestonesReportWithoutSingularUntilItStarts) {
    api.kochavaTriggerSessionReached = {1, 3};
    api.FirebaseTriggeredSessionReachedEventname = {"songs_1", "songs_3"};
    api.SingularTriggerSessionReachedEventname = {"sg_songs_1", "sg_songs_3"};
    api.AdjustTriggeredSessionReachedEventname = {"sng001", "sng003"};
    auto& l = start();
    const std::size_t mark = l.events("analytics").size();
    integration().OnSessionReached(3);
    EXPECT_EQ(since("analytics", mark), (Lines{"songs_1", "songs_3"}));
    EXPECT_EQ(l.events("adjust"), (Lines{"sng001", "sng003"}));
    EXPECT_TRUE(l.events("singular").empty());
    EXPECT_FALSE(l.logged("Firebase Level Triggered songs_1"));
    EXPECT_EQ(settings().getInt("EventSessionReached1", 1), 0);
}

// Unlike levels and sessions, an ad count has to match its threshold exactly: of the counts 1 to 6
// only 2 and 5 report, and a count above a threshold does not catch up on it.
TEST_F(IntegrationTest, AdCountMilestonesReportOnEquality) {
    api.AdCount = {2, 5};
    api.AdCountEventName = {"ads_2", "ads_5"};
    auto& l = start();
    const std::size_t mark = l.events("analytics").size();
    Lines afterEach;
    for (int closed = 1; closed <= 6; ++closed) {
        integration().AdcountImpression(closed);
        const Lines now = since("analytics", mark);
        // Notes the latest event after each count, so an entry that repeats the one before means
        // that nothing new was reported.
        afterEach.push_back(now.empty() ? "" : now.back());
    }
    EXPECT_EQ(afterEach, (Lines{"", "ads_2", "ads_2", "ads_2", "ads_5", "ads_5"}));
    EXPECT_EQ(since("analytics", mark).size(), 2u) << "the sixth reports nothing";
}

// The settings key is the level followed by the difficulty, 3Hard here. The second play finds it
// set, so LevelsPlayed stays at 1 while SessionsPlayed rises to 2. Only a level counted for the
// first time adds to LevelsPlayed.
TEST_F(IntegrationTest, UpdateLevelPlayedCountsALevelOnceAtEachDifficulty) {
    api.SingularTriggerLevelReached = {1};
    api.FirebaseTriggeredLevelReachedEventname = {"level_1"};
    api.SingularTriggerLevelReachedEventname = {"sg_1"};
    api.AdjustTriggeredLevelReachedEventname = {"adj001"};
    auto& l = start();
    l.driver.step();
    LevelStats& stats = *LevelStats::instance;
    EXPECT_TRUE(stats.Level_Based_Game);
    stats.Session_Based_Game = true;
    const std::size_t mark = l.events("analytics").size();
    stats.UpdateLevelPlayed("Hard", 3);
    stats.UpdateLevelPlayed("Hard", 3);
    EXPECT_EQ(settings().getInt("3Hard"), 1);
    EXPECT_EQ(settings().getInt("LevelsPlayed"), 1);
    EXPECT_EQ(settings().getInt("SessionsPlayed"), 2);
    EXPECT_LT(l.indexOf("Levels played   1"), l.indexOf("level completed previously"));
    EXPECT_EQ(l.count("level completed previously"), 1);
    EXPECT_LT(l.indexOf("1"), l.indexOf("2"));
    EXPECT_EQ(since("analytics", mark), (Lines{"level_1"}));

    auto& next = start();
    next.driver.step();
    // The same level at another difficulty has a key of its own and counts as new, which takes the
    // stored 1 to 2.
    LevelStats::instance->UpdateLevelPlayed("Easy", 3);
    EXPECT_EQ(settings().getInt("LevelsPlayed"), 2) << "the count carries over to the next launch";
}

// Level 5 passes all three thresholds, but only index 0 has a name in each list. Index 1 has the
// Adjust name adj002 and is still not sent: a milestone is reported to all services or to none,
// and its key is not written. The ad counts show the opposite case, where the thresholds are the
// shorter list.
TEST_F(IntegrationTest, AMilestoneArrayShorterThanItsPartnerIsReportedOnceAndItsEntriesSkipped) {
    api.SingularTriggerLevelReached = {1, 2, 3};
    api.FirebaseTriggeredLevelReachedEventname = {"level_1"};
    api.SingularTriggerLevelReachedEventname = {"sg_1", "sg_2", "sg_3"};
    api.AdjustTriggeredLevelReachedEventname = {"adj001", "adj002"};
    api.AdCount = {2};
    api.AdCountEventName = {"ads_2", "ads_3"};
    auto& l = start();
    const std::size_t mark = l.events("analytics").size();
    integration().OnLevelReached(5);
    // The call is repeated so that the counts of 1 below prove that each mismatch is reported once
    // and not at every call.
    integration().OnLevelReached(5);
    integration().AdcountImpression(2);
    integration().AdcountImpression(3);
    EXPECT_EQ(since("analytics", mark), (Lines{"level_1", "ads_2"}));
    EXPECT_EQ(l.events("adjust"), (Lines{"adj001"}));
    EXPECT_FALSE(settings().hasKey("EventLevelReached1")) << "a skipped milestone stays pending";
    EXPECT_EQ(l.count("Configuration error: APIData.FirebaseTriggeredLevelReachedEventname has 1 entries, fewer than the 3 of "
                      "APIData.SingularTriggerLevelReached; the milestones from index 1 on are skipped"),
              1);
    EXPECT_EQ(l.count("Configuration error: APIData.AdjustTriggeredLevelReachedEventname has 2 entries, fewer than the 3 of "
                      "APIData.SingularTriggerLevelReached; the milestones from index 2 on are skipped"),
              1);
    EXPECT_EQ(l.count("Configuration error: APIData.AdCount has 1 entries, fewer than the 2 of APIData.AdCountEventName; "
                      "the milestones from index 1 on are skipped"),
              1);
}

TEST_F(IntegrationTest, TheAnalyticsLoginIsReportedOnlyWhenTheServiceIsAvailable) {
    for (const auto status : {engine::DependencyStatus::Available, engine::DependencyStatus::UnavailableUpdateRequired}) {
        auto& l = start([status](engine::Engine& e) {
            // The service is exchanged in the lambda, before the game reports its login. It shares
            // the report list of the launch, so events("analytics") still finds what the new
            // service records.
            e.services().setAnalytics(std::make_unique<engine::LocalAnalytics>(e.services().sharedReports(), e.scheduler(), status));
        });
        l.driver.run(2);
        const Lines events = l.events("analytics");
        // Counting, and not just searching, also rules out a second login in the same launch.
        EXPECT_EQ(std::count(events.begin(), events.end(), "login"), status == engine::DependencyStatus::Available ? 1 : 0);
    }
}
