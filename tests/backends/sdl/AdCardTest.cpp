/*
 * Tests the card drawn for a local advertisement, with the engine stepped by a headless driver.
 * The fixture installs an ad service with short, fixed times, and show() loads an advertisement,
 * hooks up counters for its click and close events and puts it on screen. The tests then move time
 * forward and compare the card's look, the service's state and the counters.
 */
#include "backends/sdl/AdCard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/Services.h"

using namespace quartet;
using engine::AdFormat;
using sdl::AdCard;

namespace {

struct AdCardTest : ::testing::Test {
    engine::Engine e;
    headless::HeadlessDriver driver{e};
    engine::LocalAdService* ads = nullptr;
    std::atomic<int> clicks = 0, closes = 0;

    void SetUp() override {
        e.log().setSink({});
        e.scenes().registerScene("Main", [](engine::Scene&) {});
        driver.loadScene("Main");
        engine::LocalAdSettings settings;
        // The three times fix the numbers the tests expect: no load delay, 5 s on screen, and
        // closing allowed after 2 s.
        settings.loadDelaySeconds = 0;
        settings.showSeconds = 5;
        settings.closableAfterSeconds = 2;
        auto service = std::make_unique<engine::LocalAdService>(e.scheduler(), settings);
        // The services take ownership in the next line, so the plain pointer is taken first and
        // stays usable for the tests' calls.
        ads = service.get();
        e.services().setAds(std::move(service));
    }
    // Loads an advertisement of the format and puts it on screen.
    void show(AdFormat format) {
        std::optional<engine::LoadResult> loaded;
        ads->load(format, "unit", {}, [&](engine::LoadResult r) { loaded = std::move(r); });
        // Loading answers through the callback, so the driver runs until the result has arrived,
        // with 10 as the limit. A failed ASSERT here leaves show() but not the calling test.
        ASSERT_TRUE(driver.runUntil([&] { return loaded.has_value(); }, 10));
        ASSERT_NE(loaded->ad, nullptr);
        engine::FullScreenAdEvents events;
        events.clicked = [this] { ++clicks; };
        events.closed = [this] { ++closes; };
        loaded->ad->setEvents(events);
        loaded->ad->show();
        driver.step();
    }
    std::optional<AdCard::Look> look() { return AdCard::lookOf(*ads, e.screen()); }
    // The screen point (origin bottom-left) at the centre of a box of the card (y down).
    engine::Vec2 centreOf(const sdl::CanvasDrawer::Box& b) {
        // Flips the y axis: on a screen 1000 high, a box from y 100 to 200 has its centre at 150
        // from the top, which is 850 from the bottom.
        return {(b.x0 + b.x1) / 2, static_cast<float>(e.screen().height()) - (b.y0 + b.y1) / 2};
    }
};

}  // namespace

TEST_F(AdCardTest, TheCardShowsWhileTheAdPlaysAndOffersCloseOnlyOnceItIsAllowed) {
    EXPECT_FALSE(look()) << "no card without an advertisement";
    EXPECT_FALSE(AdCard::press(*ads, e.screen(), {10, 10})) << "presses go to the game then";

    show(AdFormat::Interstitial);
    ASSERT_TRUE(look());
    EXPECT_EQ(look()->countdownText, "5 s");
    EXPECT_FALSE(look()->closable);
    // Taken while closing is not yet allowed and used for both presses, so the same point first
    // counts as a click and later as a close.
    const engine::Vec2 close = centreOf(look()->close);
    EXPECT_TRUE(AdCard::press(*ads, e.screen(), close)) << "the card takes every press while it shows";
    // The effects of a press are checked after a step, here and after the second press.
    driver.step();
    EXPECT_TRUE(ads->shownAd()) << "where the close control will be, a press before it shows is a click";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(closes, 0);

    // Reaches the 2 s closing limit, and the countdown falls from 5 s to 3 s.
    driver.runFor(2);
    ASSERT_TRUE(look());
    EXPECT_TRUE(look()->closable);
    EXPECT_EQ(look()->countdownText, "3 s");
    EXPECT_TRUE(AdCard::press(*ads, e.screen(), close));
    driver.step();
    EXPECT_FALSE(ads->shownAd());
    EXPECT_FALSE(look()) << "the card goes with the advertisement";
    EXPECT_EQ(closes, 1);
    // Still 1: the press that closed the card was not counted as a click as well.
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdCardTest, EachKindOfAdvertisementSaysWhatFollowsIt) {
    struct Case {
        AdFormat format;
        const char* note;
    };
    // The formats share one service, so each advertisement has to be gone before the next pass
    // shows another.
    for (const Case& c :
         {Case{AdFormat::Interstitial, "Your game goes on after this"}, Case{AdFormat::Rewarded, "Watch to the end for your reward"},
          Case{AdFormat::AppOpen, "Your game opens after this"}}) {
        show(c.format);
        ASSERT_TRUE(look());
        EXPECT_EQ(look()->noteText, c.note);
        // Slightly more than the 5 s showing time, so the advertisement ends with no press.
        driver.runFor(5.1);
        EXPECT_FALSE(look()) << "the advertisement closed by itself";
    }
}
