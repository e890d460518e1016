/*
 * Drives the local advertisement service frame by frame on a headless engine and checks what it
 * reports, on which thread and in what order. The fixture installs a service with short, known
 * timings; a test then loads an ad, attaches events that write to a journal, shows the ad and
 * steps the driver. Callbacks arrive on the service's thread, so the journal is locked, and its
 * contents are compared once the frames have run. Nothing is reported until frames are driven, so
 * a step must stand between a call and the check of its effect.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/services/LocalAdService.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;

namespace {

// What the service's threads reported, in order; written on the service's thread, read between frames.
class Journal {
public:
    // Text and thread id are stored under one lock, so the two lists keep the same length and
    // order.
    void note(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
        threads_.push_back(std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so the caller can compare it while the service's thread
    // goes on writing.
    std::vector<std::string> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
    std::vector<std::thread::id> threads_;
};

// The engine is declared before the driver, which takes a reference to it on construction. The
// thread id is taken while the fixture is built, on the thread that also runs the test body.
struct LocalAdServiceTest : ::testing::Test {
    Engine e;
    HeadlessDriver driver{e};
    const std::thread::id mainThread = std::this_thread::get_id();

    void SetUp() override {
        e.log().setSink({});
        e.scenes().registerScene("Main", [](Scene&) {});
        driver.loadScene("Main");
    }
    // The engine's services take ownership. The reference is taken before the move and stays good
    // after it, because moving a unique_ptr does not move the object. A test that tries several
    // settings calls this again and takes the new reference each time.
    LocalAdService& use(LocalAdSettings settings) {
        auto service = std::make_unique<LocalAdService>(e.scheduler(), settings);
        LocalAdService& local = *service;
        e.services().setAds(std::move(service));
        return local;
    }
    // Half a second of loading is 30 frames of 1/60 s. The paid value is in millionths, so 1500000
    // is 1.5 USD, and the journal shows it unconverted.
    static LocalAdSettings quick() {
        LocalAdSettings s;
        s.loadDelaySeconds = 0.5f;
        s.showSeconds = 2;
        s.paidValueMicros = 1500000;
        s.currencyCode = "USD";
        s.rewardAmount = 10;
        return s;
    }
    // Loads one advertisement and runs until its result has come.
    LoadResult loadNow(LocalAdService& service, AdFormat format, const std::string& unit = "unit") {
        std::optional<LoadResult> result;
        service.load(format, unit, {}, [&](LoadResult r) { result = std::move(r); });
        driver.runUntil([&] { return result.has_value(); }, 120);
        // If no result came within the limit, an empty one is returned, with neither ad nor error,
        // so the caller's own check on the ad fails instead of reading an empty optional.
        return result.value_or(LoadResult{});
    }
    // The events hold the journal by reference, so it must outlive the ad's use of them. A reward
    // is not among these events: it has its own callback, passed to show().
    FullScreenAdEvents journalled(Journal& journal) {
        FullScreenAdEvents events;
        events.opened = [&] { journal.note("opened"); };
        events.impression = [&] { journal.note("impression"); };
        events.clicked = [&] { journal.note("clicked"); };
        events.closed = [&] { journal.note("closed"); };
        events.failedToShow = [&](const AdError& error) { journal.note("failed: " + error.message); };
        events.paid = [&](const AdValue& v) { journal.note("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); };
        return events;
    }
};

}  // namespace

TEST_F(LocalAdServiceTest, ALoadEndsOnTheServiceThreadAfterItsDelayAndIsHandedOverInThatFrame) {
    LocalAdService& service = use(quick());
    std::thread::id deliveredOn;
    long handedOverInFrame = 0;
    std::thread::id handedOverOn;
    FullScreenAdPtr ad;
    service.load(AdFormat::Interstitial, "unit", {}, [&](LoadResult result) {
        deliveredOn = std::this_thread::get_id();
        // The result is captured by copy because the callback's parameter is gone by the time the
        // main thread runs this. The ad is therefore assigned on the main thread, where the test
        // reads it.
        service.runOnMainThread([&, result] {
            // The current frame is not yet counted while it runs: in the 30th, framesRun() still
            // gives 29.
            handedOverInFrame = driver.framesRun() + 1;
            handedOverOn = std::this_thread::get_id();
            ad = result.ad;
        });
    });
    driver.run(29);
    EXPECT_EQ(ad, nullptr) << "0.5 s is 30 frames of 1/60 s";
    driver.run(1);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(handedOverInFrame, 30);
    EXPECT_NE(deliveredOn, mainThread);
    EXPECT_EQ(handedOverOn, mainThread);
    EXPECT_EQ(ad->format(), AdFormat::Interstitial);
    EXPECT_EQ(ad->responseInfo().adSourceName, "Local ad service");
}

TEST_F(LocalAdServiceTest, FillIsDrawnFromTheSeed) {
    // Installs a fresh service for each call, so the draws start anew from the given seed. Returns
    // which of the 16 requests got an ad, not just how many, which lets two seeds be told apart
    // even when their counts agree.
    auto fills = [&](float rate, int seed) {
        LocalAdSettings settings = quick();
        settings.fillRate = rate;
        settings.seed = seed;
        LocalAdService& service = use(settings);
        std::vector<int> filled;  // written on the service thread, read after the frames
        std::mutex mutex;
        // The index is captured by value, since the callbacks run after the loop has moved on; the
        // list and its mutex are shared by reference.
        for (int i = 0; i < 16; ++i)
            service.load(AdFormat::Rewarded, "unit", {}, [&, i](LoadResult r) {
                std::lock_guard lock(mutex);
                if (r.ad) filled.push_back(i);
            });
        // One second is twice the load delay, so all 16 results are in before the list is read.
        driver.runFor(1);
        std::lock_guard lock(mutex);
        return filled;
    };
    EXPECT_EQ(fills(1, 3).size(), 16u);
    EXPECT_TRUE(fills(0, 3).empty());
    const std::vector<int> half = fills(0.5f, 7);
    EXPECT_EQ(fills(0.5f, 7), half) << "the same seed gives the same fill";
    EXPECT_GT(half.size(), 0u);
    EXPECT_LT(half.size(), 16u);
    // The draw depends on the seed alone, so this comparison does not vary from run to run, but
    // another way of drawing might need other seeds here.
    EXPECT_NE(fills(0.5f, 8), half);
}

TEST_F(LocalAdServiceTest, AShownAdOpensStaysUpForItsTimeGrantsItsRewardAndClosesByItself) {
    LocalAdService& service = use(quick());
    FullScreenAdPtr ad = loadNow(service, AdFormat::Rewarded).ad;
    ASSERT_NE(ad, nullptr);
    Journal journal;
    ad->setEvents(journalled(journal));
    EXPECT_TRUE(ad->canShowAd());
    ad->show([&](const Reward& reward) { journal.note("reward " + std::to_string(static_cast<int>(reward.amount))); });
    // One frame brings the opening, the impression and the payment, in that order. The time left
    // is still the full 2 s after it, so the countdown starts with the next frame.
    driver.step();
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"opened", "impression", "paid 1500000 USD"}));
    EXPECT_FALSE(ad->canShowAd());
    ASSERT_TRUE(service.shownAd());
    EXPECT_EQ(service.shownAd()->format, AdFormat::Rewarded);
    EXPECT_NEAR(service.shownAd()->secondsLeft, 2.0, 1e-6);

    service.clickShownAd();
    driver.runFor(1);
    EXPECT_NEAR(service.shownAd()->secondsLeft, 1.0, 1e-6);
    // The second second uses up the show time. The reward comes before the close, so a game can
    // act on it while the ad still counts as open.
    driver.runFor(1);
    EXPECT_FALSE(service.shownAd());
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"opened", "impression", "paid 1500000 USD", "clicked", "reward 10", "closed"}));
    // Covers the reward callback as well as the events, since both write to the same journal.
    for (std::thread::id thread : journal.threads()) EXPECT_NE(thread, mainThread);

    // An ad can be shown once. The second attempt is reported as a failure through the events and
    // opens nothing.
    ad->show();
    driver.step();
    EXPECT_EQ(journal.entries().back(), "failed: The ad has already been shown.");
}

TEST_F(LocalAdServiceTest, TheCloseControlEndsTheAdEarlyAndARewardedOneGrantsNothing) {
    LocalAdService& service = use(quick());
    FullScreenAdPtr ad = loadNow(service, AdFormat::Rewarded).ad;
    ASSERT_NE(ad, nullptr);
    Journal journal;
    ad->setEvents(journalled(journal));
    ad->show([&](const Reward&) { journal.note("reward"); });
    driver.step();
    service.closeShownAd();
    driver.step();
    EXPECT_FALSE(service.shownAd());
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"opened", "impression", "paid 1500000 USD", "closed"}));
    // Three seconds run past the 2 s at which the ad would have closed by itself. A second
    // "closed" or a late reward would make the count exceed 4.
    driver.runFor(3);
    EXPECT_EQ(journal.entries().size(), 4u) << "the timed close of an ad already closed does nothing";
}

TEST_F(LocalAdServiceTest, FailuresComeAsConfigured) {
    struct Case {
        const char* what;
        bool failToLoad, failToShow;
        float fillRate;
        const char* unit;
        std::optional<int> loadError;  // else the load gives an ad, or nothing
        bool loaded;
        bool destroyFirst;
        const char* showFailure;  // for a loaded ad
    };
    // A forced load failure gives code 0 and an empty ad unit code 1. No fill is not an error: the
    // result holds neither error nor ad. A row that expects an ad must also give showFailure,
    // because it is turned into a string below.
    const Case cases[] = {
        {"load failure", true, false, 1, "unit", 0, false, false, nullptr},
        {"no ad unit", false, false, 1, "", 1, false, false, nullptr},
        {"no fill", false, false, 0, "unit", std::nullopt, false, false, nullptr},
        {"show failure", false, true, 1, "unit", std::nullopt, true, false,
         "failed: Internal error: the local ad service is set to fail every show."},
        {"a destroyed ad", false, false, 1, "unit", std::nullopt, true, true, "failed: The ad is not ready: it was destroyed."},
    };
    for (const Case& c : cases) {
        LocalAdSettings settings = quick();
        settings.failToLoad = c.failToLoad;
        settings.failToShow = c.failToShow;
        settings.fillRate = c.fillRate;
        LocalAdService& service = use(settings);
        LoadResult result = loadNow(service, AdFormat::Interstitial, c.unit);
        EXPECT_EQ(result.error.has_value(), c.loadError.has_value()) << c.what;
        // The earlier check does not stop the test, so both sides are tested again before the
        // codes are read.
        if (c.loadError && result.error) {
            EXPECT_EQ(result.error->code, *c.loadError) << c.what;
        }
        EXPECT_EQ(result.ad != nullptr, c.loaded) << c.what;
        if (!result.ad) continue;
        Journal journal;
        result.ad->setEvents(journalled(journal));
        // Destroyed after the events are attached: the ad must still report through them why it
        // cannot be shown.
        if (c.destroyFirst) result.ad->destroy();
        result.ad->show();
        driver.step();
        // The failure must be the sole entry, so a failed show may not report an opening, an
        // impression or a payment first.
        EXPECT_EQ(journal.entries(), (std::vector<std::string>{c.showFailure})) << c.what;
        EXPECT_FALSE(service.shownAd()) << c.what;
    }
}

TEST_F(LocalAdServiceTest, ALoadedBannerShowsAtItsPositionUntilDestroyed) {
    LocalAdService& service = use(quick());
    BannerViewPtr banner = service.createBanner("banner", AdSize{}, AdPosition::Top);
    Journal journal;
    BannerEvents events;
    events.loaded = [&] { journal.note("loaded"); };
    events.impression = [&] { journal.note("impression"); };
    events.paid = [&](const AdValue& v) { journal.note("paid " + std::to_string(v.valueMicros)); };
    banner->setEvents(events);
    banner->load({});
    EXPECT_FALSE(service.visibleBanner());
    // Exactly the load delay. The banner then appears without a separate show call, and its
    // impression and payment follow in the same frame.
    driver.runFor(0.5);
    EXPECT_EQ(service.visibleBanner(), AdPosition::Top);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"loaded", "impression", "paid 1500000"}));
    // Takes effect at once, with no frame in between, unlike closing a full-screen ad.
    banner->destroy();
    EXPECT_FALSE(service.visibleBanner());
}

TEST_F(LocalAdServiceTest, StartInspectorAndConfigurationReachTheService) {
    LocalAdService& service = use(quick());
    Journal journal;
    service.setIOSAppPauseOnBackground(true);
    service.setRequestConfiguration({{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}, ChildDirectedTreatment::Unspecified});
    service.initialize([&] { journal.note("initialized"); });
    // An empty error means the inspector closed normally. Both callbacks arrive in the one frame
    // that follows, in the order of the calls.
    service.openAdInspector([&](const std::optional<AdError>& error) { journal.note(error ? "inspector failed" : "inspector closed"); });
    driver.step();
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"initialized", "inspector closed"}));
    EXPECT_TRUE(service.iosAppPauseOnBackground());
    EXPECT_EQ(service.requestConfiguration().testDeviceIds,
              (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
}

TEST_F(LocalAdServiceTest, AnAdMayBeClosedOnlyOnceItsClosableSecondsHavePassed) {
    LocalAdSettings settings = quick();
    settings.showSeconds = 5;
    settings.closableAfterSeconds = 3;
    LocalAdService& service = use(settings);
    FullScreenAdPtr ad = loadNow(service, AdFormat::Rewarded).ad;
    ASSERT_NE(ad, nullptr);
    Journal journal;
    ad->setEvents(journalled(journal));
    ad->show([&](const Reward&) { journal.note("reward"); });
    driver.step();
    ASSERT_TRUE(service.shownAd());
    EXPECT_FALSE(service.shownAd()->closable);
    service.closeShownAd();
    // Gives the refused close a frame in which it could have taken effect, so that the ad still
    // being up proves the refusal.
    driver.step();
    ASSERT_TRUE(service.shownAd()) << "an early close is refused";
    // The ad has now been up for a few frames over 3 s: past the closable time but short of the 5
    // s at which it would close by itself and grant the reward.
    driver.runFor(3);
    ASSERT_TRUE(service.shownAd());
    EXPECT_TRUE(service.shownAd()->closable);
    service.closeShownAd();
    driver.step();
    EXPECT_FALSE(service.shownAd());
    EXPECT_EQ(journal.entries().back(), "closed") << "closed early, so no reward";
}
