/*
 * Drives the ad controller through loading, showing, closing and failing, with the local ad
 * service standing in for the network. Each test sets the service's behaviour or the shared asset
 * first, because a launch takes them over when it starts, then calls the controller and runs
 * frames until the result arrives. Results are read from three places: stored settings, report
 * events and log lines with the thread that wrote them. Many expectations are about order, such as
 * a callback running before or after a count, an event or a line.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AdsWorld.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/ReportLog.h"
#include "game/common/GFW_Variables.h"
#include "game/integration/FirebaseManager.h"
#include "game/integration/LevelStats.h"

using namespace quartet;
using quartet::testing::AdsWorld;
using Lines = std::vector<std::string>;

namespace {

// Adds nothing to the shared fixture; it gives these tests their own suite name.
struct GoogleAdMobControllerTest : AdsWorld {};

// The last n entries of a list.
Lines tail(const Lines& all, std::size_t n) { return Lines(all.end() - static_cast<long>(std::min(n, all.size())), all.end()); }

}  // namespace

TEST_F(GoogleAdMobControllerTest, StartUpStartsTheServiceAndLoadsBothKindsWhoseResultsComeFromItsThread) {
    // The value is stored before the persistent objects are built, so the 0 expected after one
    // frame must come from the start-up reset and not from an absent key.
    auto& l = start([](engine::Engine& e) { e.settings().setInt("RewardedWatched", 1); });
    EXPECT_TRUE(l.ads->iosAppPauseOnBackground());
    EXPECT_EQ(l.ads->requestConfiguration().testDeviceIds, (Lines{"SIMULATOR", adMob.testDeviceId}));
    EXPECT_EQ(l.ads->requestConfiguration().childDirected, engine::ChildDirectedTreatment::Unspecified);
    l.driver.step();
    EXPECT_EQ(settings().getInt("RewardedWatched"), 0);
    runUntilLoaded();

    ASSERT_TRUE(l.writerOf("Initialization complete."));
    EXPECT_NE(*l.writerOf("Initialization complete."), mainThread) << "written at once, on the service's thread";
    // These lines must come from the main thread, although the service reports from its own: the
    // controller's handlers have to be carried over before they touch game state.
    for (const char* line : {"Requesting Interstitial ad.", "Requesting Rewarded ad.", "Interstitial ad loaded.", "Rewarded ad loaded."}) {
        ASSERT_TRUE(l.writerOf(line)) << line;
        EXPECT_EQ(*l.writerOf(line), mainThread) << line;
    }
    EXPECT_EQ(l.events("analytics"), (Lines{"Interstitial_Requested", "login"}));
}

TEST_F(GoogleAdMobControllerTest, AnInterstitialAskedForBeforeAnyHasLoadedCallsBackInsideTheCall) {
    auto& l = start();
    bool ran = false;
    // Starts as true, so the false expected below can only have been set by the callback.
    bool lineAlreadyWritten = true;
    controller().ShowInterstitialAd([&] {
        ran = true;
        lineAlreadyWritten = l.logged("Interstitial ad is not ready yet.");
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(lineAlreadyWritten);
    // The first request is the one made at start-up. The refused show then reports a new request
    // and "not ready", in that order, before the call returns.
    EXPECT_EQ(l.events("analytics"), (Lines{"Interstitial_Requested", "Interstitial_Requested", "Interstitial_NotReady"}));
    // The log lines of the refused call are written a frame later than its callback, so they can
    // be looked for only after this step.
    l.driver.step();
    const Lines lines = l.lines();
    const int notReady = l.indexOf("Interstitial ad is not ready yet.");
    ASSERT_GE(notReady, 0);
    // Guards the index below: the line after "not ready" must exist before it is read.
    ASSERT_LT(notReady + 1, static_cast<int>(lines.size()));
    EXPECT_EQ(lines[notReady + 1], "Requesting Interstitial ad.");
}

TEST_F(GoogleAdMobControllerTest, ClosingTheFourthInterstitialCountsItAndReportsTheCountAfterTheCallback) {
    api.AdCount = {4};
    api.AdCountEventName = {"fourth_ad_closed"};
    // With 3 closes stored, this close makes 4, which matches the entry in AdCount and so sends
    // the event name paired with it.
    auto& l = start([](engine::Engine& e) { e.settings().setInt("AdClose", 3); });
    runUntilLoaded();
    int countSeenByCallback = 0;
    controller().ShowInterstitialAd([&] {
        // Reads the count inside the callback to show that it is already raised to 4 by then.
        countSeenByCallback = settings().getInt("AdClose");
        l.engine.services().analytics().logEvent("result_buttons");
    });
    EXPECT_EQ(settings().getInt("RewardedWatched"), 1);
    ASSERT_TRUE(l.runUntil([&] { return countSeenByCallback != 0; }));
    // The milestone event follows the callback, so one more frame is run before the events are
    // compared.
    l.driver.step();

    EXPECT_EQ(countSeenByCallback, 4);
    EXPECT_EQ(settings().getInt("AdClose"), 4);
    EXPECT_LT(l.indexOf("Ad closed"), l.indexOf("4 addcount cclose"));
    EXPECT_EQ(l.count("Interstitial ad closed."), 2);
    // The callback's own "result_buttons" event marks its place in the sequence: after the request
    // for the next advertisement and before the milestone report.
    EXPECT_EQ(tail(l.events("analytics"), 4),
              (Lines{"interstitial_shown", "Interstitial_Requested", "result_buttons", "fourth_ad_closed"}));
    // The count of 2 is needed besides the flag, as it proves that a second advertisement has
    // loaded and not just that the first one once did.
    EXPECT_TRUE(l.runUntil([&] { return controller().canShowInterstitialad && l.count("Interstitial ad loaded.") == 2; }))
        << "the next interstitial is loaded";
}

TEST_F(GoogleAdMobControllerTest, ARewardedAdvertisementCallsBackWhenItClosesRewardOrNot) {
    struct Case {
        bool closedEarly;
        bool rewarded;
    };
    // An advertisement left to run its 2 seconds grants the reward; one closed early grants none.
    // Both must call back. The launches share one settings file, so the second case also relies on
    // start-up clearing the 1 stored by the first.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        auto& l = start();
        runUntilLoaded();
        int calls = 0;
        controller().ShowRewardedAd([&] { ++calls; });
        // The advertisement appears on a frame after the request, so a step is needed before it
        // can be inspected or closed.
        l.driver.step();
        ASSERT_TRUE(l.ads->shownAd());
        if (c.closedEarly) l.ads->closeShownAd();
        ASSERT_TRUE(l.runUntil([&] { return calls > 0; }));
        // The extra second gives a repeated callback time to show itself.
        l.driver.runFor(1);
        EXPECT_EQ(calls, 1) << c.closedEarly;
        EXPECT_EQ(settings().getInt("RewardedWatched"), c.rewarded ? 1 : 0) << c.closedEarly;
        EXPECT_EQ(l.logged("Rewarded ad granted a reward: 1"), c.rewarded) << c.closedEarly;
        EXPECT_TRUE(l.logged("Rewarded ad closed."));
        EXPECT_EQ(l.count("Requesting Rewarded ad."), 2) << "closing requests the next one";
    }
}

TEST_F(GoogleAdMobControllerTest, ShowRewardedAdWithoutALoadedAdvertisementNeverCallsBack) {
    // With a fill rate of 0 each load fails, so the controller never has a rewarded advertisement
    // to show.
    adBehaviour.fillRate = 0;
    auto& l = start();
    ASSERT_TRUE(l.runUntil([&] { return l.logged("Rewarded ad failed to load."); }));
    int calls = 0;
    controller().ShowRewardedAd([&] { ++calls; });
    EXPECT_TRUE(controller().OnRewardedEarned) << "the callback is stored";
    // Three seconds is well past the 0.5 second load delay, so the retry has also failed by the
    // time the calls are counted.
    l.driver.runFor(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(l.logged("Rewarded ad is not ready yet."));
    // One request comes from start-up and one from the refused show.
    EXPECT_EQ(l.count("Requesting Rewarded ad."), 2);
    EXPECT_FALSE(controller().canShowRewardad);
}

TEST_F(GoogleAdMobControllerTest, APaidInterstitialReportsItsRevenueToBothAttributionServices) {
    auto& l = start();
    runUntilLoaded();
    // An empty callback must be accepted: the caller may have nothing to do after the close.
    controller().ShowInterstitialAd({});
    l.driver.run(2);
    const auto singular = l.engine.services().reports().reportsOf("singular");
    const auto adjust = l.engine.services().reports().reportsOf("adjust");
    ASSERT_EQ(singular.size(), 1u);
    ASSERT_EQ(adjust.size(), 1u);
    EXPECT_EQ(singular[0].report, "adRevenue");
    // The service reports 1500000 micros, and a million micros make one unit of currency, so both
    // services must receive 1.5.
    EXPECT_EQ(singular[0].revenue, 1.5f);
    EXPECT_EQ(singular[0].currency, "USD");
    EXPECT_EQ(singular[0].source, "Admob");
    EXPECT_EQ(adjust[0].revenue, 1.5f);
    EXPECT_EQ(adjust[0].currency, "USD");
    EXPECT_EQ(adjust[0].source, "admob_sdk");
    EXPECT_EQ(adjust[0].network, "Test network");
    EXPECT_TRUE(l.logged("Interstitial ad received a paid event. (currency: USD, value: 1500000"));
}

TEST_F(GoogleAdMobControllerTest, WithAdsDisabledNothingStartsAndShowAppOpenAdDoesNothing) {
    api.isAdEnabled = false;
    // The stored 1 is a marker: start-up and ShowAppOpenAd would both reset it if advertisements
    // were enabled, so its survival shows that neither got that far.
    auto& l = start([](engine::Engine& e) { e.settings().setInt("RewardedWatched", 1); });
    l.driver.runFor(1);
    EXPECT_FALSE(l.logged("Initialization complete."));
    EXPECT_FALSE(l.logged("Requesting Interstitial ad."));
    EXPECT_EQ(settings().getInt("RewardedWatched"), 1);
    controller().ShowAppOpenAd();
    EXPECT_EQ(settings().getInt("RewardedWatched"), 1) << "not even the reset";
}

TEST_F(GoogleAdMobControllerTest, AnAppOpenAdvertisementLoadedMoreThanFourHoursAgoIsNotShown) {
    using namespace std::chrono_literals;
    struct Case {
        std::chrono::seconds age;
        bool shown;
    };
    // Kept outside the loop, so time moves on from one case to the next and never back.
    auto now = std::chrono::system_clock::now();
    for (const Case c : {Case{4h - 1s, true}, Case{4h + 1s, false}}) {
        auto& l = start();
        // The clock is replaced before the request, so the load time and the later age check use
        // the same time.
        controller().clock = [&now] { return now; };
        controller().RequestAndLoadAppOpenAd();
        ASSERT_TRUE(l.runUntil([&] { return controller().IsAppOpenAdAvailable(); }));
        // Moves the clock without waiting. At 3 h 59 min 59 s the advertisement is still offered;
        // at 4 h 0 min 1 s it is not.
        now += c.age;
        EXPECT_EQ(controller().IsAppOpenAdAvailable(), c.shown);
        controller().ShowAppOpenAd();
        l.driver.step();
        EXPECT_EQ(l.ads->shownAd().has_value(), c.shown) << c.age.count();
        if (c.shown) {
            EXPECT_EQ(l.ads->shownAd()->format, engine::AdFormat::AppOpen);
        }
        EXPECT_TRUE(l.logged("App Open ad loaded. Please background the app and return."));
    }
}

TEST_F(GoogleAdMobControllerTest, ComingBackToTheForegroundShowsTheAppOpenAdvertisementAtTheNextFrame) {
    auto& l = start();
    controller().RequestAndLoadAppOpenAd();
    ASSERT_TRUE(l.runUntil([&] { return controller().IsAppOpenAdAvailable(); }));
    // The state change is reported from another thread to imitate a platform notification. Joining
    // it at once ensures that the call has finished before the checks below.
    std::thread notifier([&] { controller().OnAppStateChanged(AppState::Foreground); });
    notifier.join();
    ASSERT_TRUE(l.writerOf("App State is Foreground"));
    EXPECT_NE(*l.writerOf("App State is Foreground"), mainThread);
    // Nothing may be shown from the notifying thread; the show waits for a frame on the main
    // thread.
    EXPECT_FALSE(l.ads->shownAd());
    l.driver.run(2);
    ASSERT_TRUE(l.ads->shownAd());
    EXPECT_EQ(l.ads->shownAd()->format, engine::AdFormat::AppOpen);
    EXPECT_TRUE(l.logged("App open ad opened."));
}

TEST_F(GoogleAdMobControllerTest, AnInterstitialThatFailsToShowCallsBackOnceAndIsReplaced) {
    // Loading still succeeds; only showing fails, so the test can reach the point where a ready
    // advertisement turns out to be unusable.
    adBehaviour.failToShow = true;
    auto& l = start();
    runUntilLoaded();
    int calls = 0;
    controller().ShowInterstitialAd([&] { ++calls; });
    // Unlike a show with nothing loaded, this one doesn't call back inside the call, as the
    // failure arrives on the next frame.
    EXPECT_EQ(calls, 0) << "an advertisement was there to show";
    l.driver.step();
    EXPECT_EQ(calls, 1) << "the result screen gets its buttons";
    EXPECT_FALSE(controller().canShowInterstitialad) << "the dead advertisement is not offered again";
    EXPECT_EQ(tail(l.events("analytics"), 2), (Lines{"Interstitial_Failed", "Interstitial_Requested"}));
    ASSERT_TRUE(l.runUntil([&] { return controller().canShowInterstitialad; })) << "a fresh one is loaded";
    // Runs on after the replacement has loaded, to show that its arrival doesn't call the old
    // callback again.
    l.driver.runFor(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(l.logged("Interstitial ad failed to show with error: Internal error: the local ad service is set to fail every show."));
}

TEST_F(GoogleAdMobControllerTest, ARewardedAdvertisementThatFailsToShowGrantsNothingAndIsReplaced) {
    adBehaviour.failToShow = true;
    auto& l = start();
    runUntilLoaded();
    int calls = 0;
    controller().ShowRewardedAd([&] { ++calls; });
    l.driver.step();
    EXPECT_FALSE(controller().canShowRewardad);
    // The stored callback must be dropped, or a reward from the replacement could run it for a
    // show that had failed. Where no advertisement was loaded at all, it stays stored.
    EXPECT_FALSE(controller().OnRewardedEarned);
    ASSERT_TRUE(l.runUntil([&] { return controller().canShowRewardad; })) << "a fresh one is loaded";
    l.driver.runFor(3);
    EXPECT_EQ(calls, 0) << "the caller's screen stays as it is";
    EXPECT_EQ(settings().getInt("RewardedWatched"), 0);
    EXPECT_EQ(l.count("Requesting Rewarded ad."), 2);
    EXPECT_TRUE(l.logged("Rewarded ad failed to show with error: Internal error: the local ad service is set to fail every show."));
}

TEST_F(GoogleAdMobControllerTest, TheInterstitialCloseHandlerRunsWhereIntegrationIsAbsent) {
    auto& l = start();
    // The object is gone only after frames have run, so the null check comes after the wait for
    // loading.
    engine::destroy(Integration::instance->gameObject());
    runUntilLoaded();
    ASSERT_EQ(Integration::instance, nullptr);
    int calls = 0;
    showAndCloseInterstitial(calls);
    EXPECT_EQ(calls, 1);
    // The close is counted by the controller itself, so it reaches 1 even though nothing is there
    // to match it against a milestone.
    EXPECT_EQ(settings().getInt("AdClose"), 1);
    EXPECT_TRUE(l.logged("1 addcount cclose"));
}

TEST_F(GoogleAdMobControllerTest, BannerInspectorAndConsentSceneWriteTheirLines) {
    auto& l = start();
    bool consentBuilt = false;
    // The consent scene is registered with a builder that only sets a flag, which is enough to
    // tell that the controller asked for it by this name.
    l.engine.scenes().registerScene("GoogleUmpScene", [&](engine::Scene&) { consentBuilt = true; });
    controller().RequestBannerAd();
    controller().OpenAdInspector();
    l.driver.runFor(1);
    EXPECT_EQ(l.ads->visibleBanner(), engine::AdPosition::Top);
    for (const char* line : {"Requesting Banner ad.", "Banner ad loaded.", "Banner ad recorded an impression.",
                             "Banner ad received a paid event. (currency: USD, value: 1500000", "Opening Ad inspector.",
                             "Ad inspector opened successfully."})
        EXPECT_TRUE(l.logged(line)) << line;
    controller().DestroyBannerAd();
    EXPECT_FALSE(l.ads->visibleBanner());
    controller().LoadUmpScene();
    l.driver.step();
    EXPECT_TRUE(consentBuilt);
    EXPECT_EQ(GoogleAdMobController::AdmobManager, &controller()) << "the controller survives the scene change";
}

TEST_F(GoogleAdMobControllerTest, ThePersistentObjectsSurviveSceneLoadsOneOfEach) {
    auto& l = start();
    GoogleAdMobController* ads = GoogleAdMobController::AdmobManager;
    Integration* milestones = Integration::instance;
    LevelStats* levels = LevelStats::instance;
    FirebaseManager* firebase = FirebaseManager::instance;
    GFW_Variables* variables = GFW_Variables::instance;
    // Without this check the comparisons below would also pass if an object were missing both
    // before and after the load.
    ASSERT_TRUE(ads && milestones && levels && firebase && variables);
    // Loading "Menu" runs its builder again, so a second set of persistent objects is made and
    // must give way to the first.
    l.engine.scenes().loadScene("Menu");  // a single load: the menu's own objects go, the persistent ones stay
    l.driver.run(2);
    EXPECT_EQ(GoogleAdMobController::AdmobManager, ads);
    EXPECT_EQ(Integration::instance, milestones);
    EXPECT_EQ(LevelStats::instance, levels);
    EXPECT_EQ(FirebaseManager::instance, firebase);
    EXPECT_EQ(GFW_Variables::instance, variables);
    int controllers = 0;
    // Objects already marked as destroyed are left out, so a duplicate on its way out isn't
    // counted as a second controller.
    l.engine.forEachObject([&](const engine::GameObject& o) { controllers += o.name() == "AdmobManager" && !o.isDestroyed(); });
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(l.count("Requesting Interstitial ad."), 1) << "the duplicate did not start the service again";
}
