// The built-in songs with their music left out of the content (as the browser's page has them):
// the list is built without it, and a song's music is fetched from the site's address when the
// song is first previewed or played, then held; with the site unreachable the song says so.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Hierarchy.h"
#include "engine/net/LoopbackServer.h"
#include "engine/storage/Files.h"
#include "engine/ui/Text.h"
#include "game/board/Home.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/Loading.h"
#include "game/layouts/MenuRowLayout.h"
#include "game/layouts/ToastLayout.h"
#include "support/GameWorld.h"

using namespace quartet;
using quartet::testing::GameLaunch;

namespace {

constexpr double NETWORK_SECONDS = 20;  // wall-clock bound on any wait for the network

// Gives each test its own copy of the content without the Clip folder, and a local server that
// hands out the same music from the build's folder. The constructor has both ready before a test
// calls start().
struct BuiltInMusic : quartet::testing::GameWorld {
    quartet::testing::LoopbackServer site;
    // Atomic because the server's handler counts on a thread of its own while the test reads the
    // number.
    std::atomic<int> musicRequests{0};

    BuiltInMusic() {
        const std::filesystem::path built = QUARTET_CONTENT_DIR;
        content = folder / "content";
        // The music is removed from a copy, so the build's own content stays whole for the other
        // tests and for the server below.
        std::filesystem::copy(built, content, std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(content / "Clip");
        catalogue = engine::readTextFile(built / "catalogue.json").value();
        // The handler outlives this constructor, so it holds its own copy of `built`. A request
        // for /music/1001.ogg is answered with Clip/1001.ogg from that folder.
        site.routes().Get(R"(/music/(\d+)\.ogg)", [this, built](const httplib::Request& request, httplib::Response& response) {
            // Counted before the file is looked up, so a request that ends in a 404 shows in the
            // tests' counts as well.
            ++musicRequests;
            const auto bytes = engine::readTextFile(built / "Clip" / (request.matches[1].str() + ".ogg"));
            if (!bytes) {
                response.status = 404;
                return;
            }
            response.set_content(*bytes, "audio/ogg");
        });
        site.start();
        configure = [this](MenuScene::Settings& s) { s.builtInMusic = site.url("/music/"); };
    }

    // Waits by the wall clock, because an answer from the network does not come any sooner for
    // game frames run in quick succession. Callers assert the result, so a wait that runs out
    // fails the test there.
    static bool runUntil(GameLaunch& g, const std::function<bool()>& condition) {
        return g.driver.runUntilInRealTime(condition, std::chrono::duration<double>(NETWORK_SECONDS));
    }
    // Has to be true before notice() is called, since notice() uses the instance and its popup
    // without checking them.
    static bool noticeShown() { return Loading::instance && engine::shown(Loading::instance->popup); }
    static std::string notice() {
        return engine::descendant(Loading::instance->popup.get(), ToastLayout::TEXT.path)->getComponent<engine::Text>()->text;
    }
};

TEST_F(BuiltInMusic, TheListIsBuiltWithoutTheMusicAndASongPlayedFetchesItsOwnOnceThenHoldsIt) {
    GameLaunch& g = start();
    g.waitForHome();
    ASSERT_GT(g.listedSongs(), 1);
    EXPECT_EQ(musicRequests, 0) << "the list fetches no music";
    EXPECT_EQ(GFWDataManager::instance->songClip[0], nullptr);

    g.tap(engine::descendant(g.row(0), MenuRowLayout::PLAY_AREA.path));
    // The fetch comes between the tap and the board, so the board's instance appearing is the sign
    // that the music has arrived.
    ASSERT_TRUE(runUntil(g, [] { return Home::instance != nullptr; })) << "the board loads once the music is in";
    const engine::AudioClipPtr clip = GFWDataManager::instance->songClip[0];
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(clip, GFWDataManager::instance->defaultClip);
    EXPECT_GT(clip->length(), 10) << "the song's own music, not the short default";
    EXPECT_EQ(g.ui().gameSongClip, clip) << "the board plays it";
    EXPECT_EQ(musicRequests, 1);

    g.ui().GameToHome();
    g.waitForHome();
    // The second play goes through the same list row, so a clip that had been dropped on the way
    // home would raise the count to 2.
    g.play(0);
    EXPECT_EQ(musicRequests, 1) << "a song played again plays the music held";
    for (const engine::LogLine& line : g.engine.log().capturedLines())
        EXPECT_TRUE(line.level == engine::LogLevel::Info || line.level == engine::LogLevel::Report) << line.text;
}

TEST_F(BuiltInMusic, APreviewFetchesTheMusicToo) {
    GameLaunch& g = start();
    g.waitForHome();
    g.tap(engine::descendant(g.row(1), MenuRowLayout::PREVIEW.path));
    // Waiting for sound, not just for a clip, shows that the fetched bytes were decoded and
    // started.
    ASSERT_TRUE(runUntil(g, [&] { return g.ui().songAudioSource->isPlaying(); }));
    EXPECT_EQ(g.ui().songAudioSource->clip, GFWDataManager::instance->songClip[1]);
    EXPECT_GT(g.ui().songAudioSource->clip->length(), 10);
    EXPECT_EQ(musicRequests, 1);
}

TEST_F(BuiltInMusic, WithTheSiteUnreachableASongSaysItsMusicIsNotHereAndIsNotPlayedWithAStandIn) {
    // Stopped before the game starts, so no request of this run can be answered, however early it
    // is made.
    site.stop();
    GameLaunch& g = start();
    g.waitForHome();
    g.tap(engine::descendant(g.row(1), MenuRowLayout::PLAY_AREA.path));
    // The order matters: noticeShown() guards the read of the text. Only the start of the sentence
    // is waited for, so that a wrong ending fails the full comparison below with both texts shown,
    // not as a wait that ran out.
    ASSERT_TRUE(runUntil(g, [] { return noticeShown() && notice().starts_with("The music"); }));
    EXPECT_EQ(notice(), "The music of Ode to Joy is not on this device, and there is no connection to the game's site");
    EXPECT_EQ(Home::instance, nullptr);
    EXPECT_EQ(GFWDataManager::instance->songClip[1], nullptr) << "a later press tries again";
}

}  // namespace
