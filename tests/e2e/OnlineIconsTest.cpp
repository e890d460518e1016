// The icons of the online list: the list comes as soon as the catalogue is read, and the icons
// behind it, several at a time, kept copies first. A loopback server holds every icon answer until
// the test lets it go and counts the requests it holds at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/LoopbackServer.h"
#include "engine/storage/Files.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/LEServerData.h"
#include "game/menu/Loading.h"
#include "support/GameWorld.h"

using namespace quartet;
using quartet::testing::GameLaunch;

namespace {

constexpr int SONGS = 20;
constexpr double NETWORK_SECONDS = 20;  // wall-clock bound on any wait for the network
const char* const SECRET = "Tq4Wn8Rz1Lp6Xc3Vb9Hm2Js7Kd5Fg0Ya4Ue8Io1";

std::string demoIcon(const char* uid) {
    return engine::readTextFile(std::filesystem::path(QUARTET_CONTENT_DIR) / "Icon" / (std::string(uid) + ".png")).value();
}

// A song database of SONGS songs whose icons it answers only as the test lets them go, with an
// entity tag each, "not modified" to a request that holds it.
class IconServer {
public:
    IconServer() {
        server_.routes().Get("/.json", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(catalogue_, "application/json");
        });
        server_.routes().Get(R"(/icons/(\d+)\.png)", [this](const httplib::Request& request, httplib::Response& response) {
            answerIcon(std::stoi(request.matches[1]), request, response);
        });
        server_.start();
        LEServerData catalogue;
        for (int i = 0; i < SONGS; ++i) {
            const std::string name = "Song " + std::to_string(i);
            GameData record = quartet::testing::song(std::to_string(100 + i), name, quartet::testing::testChart(name, 5, 0, "Easy", 4));
            record.SongIconURL = server_.url("/icons/" + std::to_string(i) + ".png");
            catalogue.EngGameData.push_back(std::move(record));
        }
        catalogue_ = engine::writeJson(catalogue);
        versions_.assign(SONGS, 0);
    }
    ~IconServer() {
        letAllGo();
        server_.stop();
    }

    std::string url() const { return server_.url(""); }
    /// Lets that many more held answers go; every one; none from now on.
    void letGo(int answers) { allow(answers, true); }
    void letAllGo() { allow(ALL, false); }
    void holdAll() { allow(0, false); }
    /// The song's icon becomes another picture, under another tag.
    void change(int song) {
        std::lock_guard lock(mutex_);
        ++versions_[static_cast<std::size_t>(song)];
    }
    /// Icon requests held now, and the most held at once.
    int held() const {
        std::lock_guard lock(mutex_);
        return held_;
    }
    int mostHeld() const {
        std::lock_guard lock(mutex_);
        return mostHeld_;
    }
    /// The songs whose icon was asked for, in the order the requests came, and whether each asked conditionally.
    std::vector<int> asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    std::vector<bool> conditional() const {
        std::lock_guard lock(mutex_);
        return conditional_;
    }
    std::size_t connections() const { return server_.connections(); }

private:
    static constexpr int ALL = -1;

    void allow(int answers, bool more) {
        {
            std::lock_guard lock(mutex_);
            allowance_ = more ? allowance_ + answers : answers;
        }
        changed_.notify_all();
    }

    void answerIcon(int song, const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        asked_.push_back(song);
        conditional_.push_back(request.has_header("If-None-Match"));
        mostHeld_ = std::max(mostHeld_, ++held_);
        changed_.wait(lock, [&] { return allowance_ != 0; });
        if (allowance_ > 0) --allowance_;
        --held_;
        const int version = versions_[static_cast<std::size_t>(song)];
        const std::string tag = "\"" + std::to_string(song) + "-" + std::to_string(version) + "\"";
        response.set_header("ETag", tag);
        if (request.get_header_value("If-None-Match") == tag) response.status = 304;
        else response.set_content(version == 0 ? icon_ : changedIcon_, "image/png");
    }

    const std::string icon_ = demoIcon("1001");
    const std::string changedIcon_ = demoIcon("1002");
    std::string catalogue_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int allowance_ = 0;
    int held_ = 0;
    int mostHeld_ = 0;
    std::vector<int> asked_;
    std::vector<bool> conditional_;
    std::vector<int> versions_;
    quartet::testing::LoopbackServer server_;  // last: it stops, and its handlers end, before the rest goes
};

struct OnlineIcons : quartet::testing::GameWorld {
    IconServer icons;

    OnlineIcons() {
        configure = [this](MenuScene::Settings& s) {
            s.persistent.production = false;
            s.persistent.databaseUrl = icons.url();
            s.persistent.databaseSecret = SECRET;
            s.keptCatalogue.folder = folder / "catalogue";
            s.mediaCache.folder = folder / "cache";
        };
    }
    void TearDown() override {
        icons.letAllGo();
        GameWorld::TearDown();
    }

    static bool runUntil(GameLaunch& g, const std::function<bool()>& condition, double seconds = NETWORK_SECONDS) {
        return g.driver.runUntilInRealTime(condition, std::chrono::duration<double>(seconds));
    }
    static GFWDataManager& data() { return *GFWDataManager::instance; }
    static bool listed(GameLaunch& g) {
        return runUntil(g, [&] { return g.listedSongs() == SONGS && !engine::shown(Loading::instance->loadingPanel); });
    }
    static bool iconsIn(GameLaunch& g) {
        return runUntil(g, [] { return data().IconsWaiting() == 0; });
    }
    // The icon the song's row shows, the list scrolled to bring the row into view.
    static std::shared_ptr<const engine::Sprite> iconOf(GameLaunch& g, int index) {
        engine::GameObject* row = g.rowInView(index);
        return row ? row->getComponent<GFWContentData>()->songImage->sprite : nullptr;
    }
    static bool isDefault(const std::shared_ptr<const engine::Sprite>& icon) { return icon && icon->texture == data().defaultTxt; }
    static int defaultIcons(GameLaunch& g) {
        int count = 0;
        for (int i = 0; i < SONGS; ++i) count += isDefault(iconOf(g, i));
        return count;
    }
    static std::vector<int> sorted(std::vector<int> songs) {
        std::sort(songs.begin(), songs.end());
        return songs;
    }
    static std::vector<int> everySong() {
        std::vector<int> songs(SONGS);
        std::iota(songs.begin(), songs.end(), 0);
        return songs;
    }
    // Frames run for a while in real time, the network answering meanwhile.
    static void runAWhile(GameLaunch& g) {
        const auto never = [] { return false; };
        g.driver.runUntilInRealTime(never, std::chrono::milliseconds(200));
    }
};

TEST_F(OnlineIcons, TheListIsBuiltBeforeItsIconsWhichComeSeveralAtATimeOverReusedConnections) {
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g)) << "the list, with every icon still held by the server";
    EXPECT_EQ(defaultIcons(g), SONGS);
    EXPECT_EQ(data().IconsWaiting(), static_cast<std::size_t>(SONGS));
    ASSERT_TRUE(runUntil(g, [&] { return icons.held() == GFWDataManager::ICON_DOWNLOADS; }));
    runAWhile(g);
    EXPECT_EQ(icons.mostHeld(), GFWDataManager::ICON_DOWNLOADS) << "no more at once than the bound";
    EXPECT_EQ(sorted(icons.asked()), (std::vector<int>{0, 1, 2, 3, 4, 5})) << "the first rows first";

    icons.letAllGo();
    ASSERT_TRUE(iconsIn(g));
    EXPECT_EQ(defaultIcons(g), 0) << "each row shows its icon as it came";
    EXPECT_EQ(sorted(icons.asked()), everySong()) << "each icon asked for once";
    EXPECT_EQ(icons.mostHeld(), GFWDataManager::ICON_DOWNLOADS);
    EXPECT_LE(icons.connections(), static_cast<std::size_t>(GFWDataManager::ICON_DOWNLOADS + 1)) << "connections are reused";
}

// Answers that come faster than a frame would otherwise be taken one after another within one frame.
TEST_F(OnlineIcons, AFrameTakesInOnlyAFewOfTheIconsThatComeAtOnce) {
    icons.letAllGo();
    GameLaunch& g = start();
    std::map<std::int64_t, int> shownInFrame;
    engine::Trackable watch;
    data().onSongIconLoaded.add(&watch, [&](int) { ++shownInFrame[g.engine.time().frameCount()]; });
    ASSERT_TRUE(listed(g));
    ASSERT_TRUE(iconsIn(g));
    EXPECT_EQ(defaultIcons(g), 0);
    int most = 0;
    for (const auto& [frame, shown] : shownInFrame) most = std::max(most, shown);
    EXPECT_LE(most, GFWDataManager::ICONS_PER_FRAME + GFWDataManager::ICON_DOWNLOADS);
}

TEST_F(OnlineIcons, AnIconAskedForFirstGoesAheadOfTheOthersStillWaiting) {
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g));
    ASSERT_TRUE(runUntil(g, [&] { return icons.held() == GFWDataManager::ICON_DOWNLOADS; }));
    // The rows that come into view ask for their icons as they are bound; let them, so that what
    // the test asks for is asked last.
    for (int frame = 0; frame < 3; ++frame) g.driver.step();
    data().LoadIconFirst(15);
    data().LoadIconFirst(12);
    data().LoadIconFirst(3);      // under way already
    data().LoadIconFirst(SONGS);  // outside the list
    icons.letGo(2);
    ASSERT_TRUE(runUntil(g, [&] { return icons.asked().size() == 8; }));
    const std::vector<int> asked = icons.asked();
    EXPECT_EQ(sorted({asked[6], asked[7]}), (std::vector<int>{12, 15}));

    icons.letAllGo();
    ASSERT_TRUE(iconsIn(g));
    EXPECT_EQ(sorted(icons.asked()), everySong());
    EXPECT_EQ(defaultIcons(g), 0);
}

TEST_F(OnlineIcons, KeptIconsShowBeforeTheNetworkAnswersWhichConfirmsThemOrReplacesAChangedOne) {
    icons.letAllGo();
    {
        GameLaunch& first = start();
        ASSERT_TRUE(listed(first));
        ASSERT_TRUE(iconsIn(first));
    }
    const std::size_t firstAsks = icons.asked().size();
    icons.holdAll();
    icons.change(3);
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g));
    for (int i = 0; i < GFWDataManager::HELD_ICONS_PER_FRAME; ++i)
        EXPECT_FALSE(isDefault(iconOf(g, i))) << i << ": the kept icon is in place when the list is built";
    ASSERT_TRUE(runUntil(g, [&] { return defaultIcons(g) == 0; })) << "every kept icon, while the server holds every answer";
    EXPECT_EQ(data().IconsWaiting(), static_cast<std::size_t>(SONGS));
    std::vector<std::shared_ptr<const engine::Sprite>> kept;
    for (int i = 0; i < SONGS; ++i) kept.push_back(iconOf(g, i));
    ASSERT_TRUE(runUntil(g, [&] { return icons.held() > 0; }));
    const std::vector<bool> conditional = icons.conditional();
    for (std::size_t i = firstAsks; i < conditional.size(); ++i) EXPECT_TRUE(conditional[i]) << "asked again with the kept tag";

    icons.letAllGo();
    ASSERT_TRUE(iconsIn(g));
    for (int i = 0; i < SONGS; ++i) {
        SCOPED_TRACE(i);
        if (i == 3) {
            EXPECT_NE(iconOf(g, i), kept[3]) << "the changed icon replaces the kept one";
            EXPECT_FALSE(isDefault(iconOf(g, i)));
        } else {
            EXPECT_EQ(iconOf(g, i), kept[static_cast<std::size_t>(i)]) << "confirmed, the kept picture stays as it was decoded";
        }
    }
}

}  // namespace

namespace {

// The list of a long catalogue would otherwise hold every song's pixels (256 KB an icon) for as long as it lives.
TEST_F(OnlineIcons, IconsTheMediaCacheKeepsWaitThereToBeDecodedWhenDrawn) {
    icons.letAllGo();
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g));
    ASSERT_TRUE(iconsIn(g));
    for (int i = 0; i < SONGS; ++i) {
        SCOPED_TRACE(i);
        const auto& icon = data().songIconSprite[static_cast<std::size_t>(i)];
        EXPECT_EQ(icon->texture, nullptr) << "no pixels held";
        ASSERT_NE(icon->source, nullptr);
        EXPECT_EQ(icon->source->size().width, 256);
    }
    const auto decoded = data().songIconSprite[4]->source->decode(150);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ((*decoded)->width(), 150) << "decoded at the size asked for";

    std::filesystem::remove_all(folder / "cache");  // the player emptied the cache folder
    const auto gone = data().songIconSprite[4]->source->decode(150);
    ASSERT_FALSE(gone.ok());
    EXPECT_NE(gone.error().message.find("the media cache no longer holds it"), std::string::npos) << gone.error().message;
}

TEST_F(OnlineIcons, TheIconsOfRowsScrolledIntoViewGoAheadOfTheOthers) {
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g));
    ASSERT_TRUE(runUntil(g, [&] { return icons.held() == GFWDataManager::ICON_DOWNLOADS; }));
    ASSERT_NE(g.rowInView(SONGS - 1), nullptr);  // the end of the list
    g.driver.step();
    icons.letGo(2);
    ASSERT_TRUE(runUntil(g, [&] { return icons.asked().size() == 8; }));
    for (std::size_t k : {std::size_t{6}, std::size_t{7}}) {
        const int song = icons.asked()[k];
        EXPECT_NE(g.ui().rowOf(song), nullptr) << "song " << song << " has a row in view, not the next in listing order";
        EXPECT_GT(song, 7);
    }
}

TEST_F(OnlineIcons, WithoutAMediaCacheFolderTheIconsStayDecoded) {
    configure = [this, kept = configure](MenuScene::Settings& s) {
        kept(s);
        s.mediaCache.folder.clear();
    };
    icons.letAllGo();
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g));
    ASSERT_TRUE(iconsIn(g));
    EXPECT_EQ(defaultIcons(g), 0);
    for (int i = 0; i < SONGS; ++i) EXPECT_NE(data().songIconSprite[static_cast<std::size_t>(i)]->texture, nullptr) << i;
}

}  // namespace
