// The online mode end to end: the menu scene in online mode against the song database served on
// a loopback port, driven through its touches, frames running while the network answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/sim/GameSim.h"
#include "app/sim/OnlineSim.h"
#include "e2e/ProgramRun.h"
#include "engine/core/Hierarchy.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/LoopbackServer.h"
#include "engine/storage/Files.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/Home.h"
#include "game/common/GFW_Variables.h"
#include "game/common/SongData.h"
#include "game/layouts/MenuRowLayout.h"
#include "game/layouts/MessagePanelLayout.h"
#include "game/layouts/ToastLayout.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/Jsondata.h"
#include "game/menu/LEServerData.h"
#include "game/menu/Loading.h"
#include "game/menu/MessagePanel.h"
#include "support/GameWorld.h"
#include "support/ServedSongDatabase.h"
#include "support/Shell.h"
#include "tools/songdb/DatabaseFolder.h"

using namespace quartet;
using quartet::testing::GameLaunch;
using quartet::testing::ServedSongDatabase;
using ::testing::HasSubstr;

namespace {

constexpr double NETWORK_SECONDS = 20;  // wall-clock bound on any wait for the network

// These stand in listing order, so an index here is also the row index that nameOf(), iconOf() and
// row() take. The media folders run alongside: row 0 is served from /media/1001 and row 1 from
// /media/1002.
const char* const ENGLISH_NAMES[] = {
    "Twinkle, Twinkle, Little Star", "Ode to Joy", "Frère Jacques", "Canon in D", "Greensleeves", "Für Elise"};

// Each test prepares the served files and the fields below, calls serve() where the database
// should answer, and then start(). A later start() in the same test replaces the running game but
// meets the same folders on disk, which is how the restart tests find what an earlier launch kept.
struct OnlineMode : quartet::testing::GameWorld {
    std::optional<ServedSongDatabase> served;
    std::string databaseUrl;
    // The default is the secret the served database accepts; a test of refusal overwrites it
    // before start().
    std::string secret = ServedSongDatabase::SECRET;
    // 0 lists the English songs and 1 the Korean ones.
    int language = 0;
    // Kept below NETWORK_SECONDS, so a stalled request ends in its own message at 15 s, before a
    // wait gives up at 20 s.
    long stallSeconds = 15;

    OnlineMode() {
        // The lambda captures the fixture and not the values, because it is set up before SetUp()
        // knows databaseUrl and before a test body changes secret, language or stallSeconds. Such
        // a change has to come before start() to reach the game.
        configure = [this](MenuScene::Settings& s) {
            s.persistent.production = false;
            s.persistent.databaseUrl = databaseUrl;
            s.persistent.databaseSecret = secret;
            s.language = language;
            s.stallSeconds = stallSeconds;
            // Both stores lie under the test's own folder, and the path is the same for each
            // launch. One launch can therefore read the catalogue, icons and music that the
            // previous one stored.
            s.keptCatalogue.folder = folder / "catalogue";
            s.mediaCache.folder = folder / "cache";
        };
    }
    void SetUp() override {
        GameWorld::SetUp();
        // The optional delays construction until the base SetUp() has run. The address is known
        // before serve() is called, so a test can still edit the database's files, or swap
        // databaseUrl for a server of its own, before anything answers.
        served.emplace(folder / "served");
        databaseUrl = served->url();
    }
    void TearDown() override {
        // The game has to go before the server, whose stop waits for the connections that the game
        // keeps alive.
        launch.reset();
        served.reset();
        GameWorld::TearDown();
    }
    ServedSongDatabase& database() { return *served; }

    // Runs frames until the condition holds, giving the network a moment each frame; false after the wall-clock bound.
    static bool runUntil(GameLaunch& g, const std::function<bool()>& condition, double seconds = NETWORK_SECONDS) {
        return g.driver.runUntilInRealTime(condition, std::chrono::duration<double>(seconds));
    }
    // The row count must match exactly: a song missing or listed twice keeps this false until the
    // time runs out. Waiting for the loading overlay to go as well means that a tap made
    // afterwards is not covered by it.
    static bool listed(GameLaunch& g, std::size_t rows) {
        return runUntil(g, [&] { return engine::shown(g.ui().HomePanel) && g.rows().size() == rows && !loadingShown(); });
    }
    // The icons come behind the list: every download ended.
    static bool iconsIn(GameLaunch& g) {
        // Zero means that the downloads ended, not that they succeeded: an icon that is missing on
        // the server ends its wait too and leaves the default in its row. Tests therefore wait
        // here first and then ask isDefault().
        return runUntil(g, [] { return GFWDataManager::instance->IconsWaiting() == 0; });
    }
    // The instance is tested before its panel, so the function can be polled during frames in
    // which no Loading object exists yet. messageShown() and noticeShown() do the same.
    static bool loadingShown() { return Loading::instance && engine::shown(Loading::instance->loadingPanel); }
    static bool messageShown() { return MessagePanel::instance && engine::shown(MessagePanel::instance->panel); }
    // Reads through the instance without testing it, so messageShown() has to have been true
    // first. notice() has the same precondition towards noticeShown().
    static std::string message() { return MessagePanel::instance->messageText->text; }
    static bool noticeShown() { return Loading::instance && engine::shown(Loading::instance->popup); }
    static std::string notice() {
        return engine::descendant(Loading::instance->popup.get(), ToastLayout::TEXT.path)->getComponent<engine::Text>()->text;
    }
    // A press on the notice goes through it to what lies below.
    static bool noticeTakesNoPresses() {
        // The ray goes through the centre of the toast, where its text would be hit if either took
        // presses. Both objects are ruled out, because the text is an object of its own below the
        // toast. A ray that hits nothing at all counts as passing through.
        engine::GameObject* toast = Loading::instance->popup.get();
        const engine::GameObject* hit =
            engine::EventSystem::current()->raycast(toast->getComponent<engine::RectTransform>()->screenRect().center);
        return hit != toast && hit != engine::descendant(toast, ToastLayout::TEXT.path);
    }
    // The icon the song's row shows, the list scrolled to bring the row into view.
    static std::shared_ptr<const engine::Sprite> iconOf(GameLaunch& g, int index) {
        engine::GameObject* row = g.rowInView(index);
        return row ? row->getComponent<GFWContentData>()->songImage->sprite : nullptr;
    }
    // Compares the texture and not the sprite that carries it. A null icon gives false, just as a
    // downloaded one does, so a false answer alone does not prove that an icon is there.
    static bool isDefault(const std::shared_ptr<const engine::Sprite>& icon) {
        return icon && icon->texture == GFWDataManager::instance->defaultTxt;
    }
    // The index is the song's place in the listing, not its place among the rows that were built:
    // when song 1 is left out, song 2 is still read with index 2.
    static std::string nameOf(GameLaunch& g, int index) {
        return engine::descendant(g.row(index), MenuRowLayout::NAME.path)->getComponent<engine::Text>()->text;
    }
};

TEST_F(OnlineMode, ListsEverySongOfTheLanguageWithItsIconAndPlaysOneWithItsDownloadedAudio) {
    database().serve();
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g, ServedSongDatabase::ENGLISH_SONGS));
    ASSERT_TRUE(iconsIn(g));
    const GFWDataManager& data = *GFWDataManager::instance;
    for (int i = 0; i < ServedSongDatabase::ENGLISH_SONGS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nameOf(g, i), ENGLISH_NAMES[i]);
        // Null is ruled out first, since isDefault() is false for a null icon and the next check
        // would then pass without any icon.
        ASSERT_NE(iconOf(g, i), nullptr);
        EXPECT_FALSE(isDefault(iconOf(g, i))) << "the downloaded icon";
    }
    EXPECT_EQ(data.catalogueOrigin, GFWDataManager::FROM_NETWORK);
    // Read before the run starts, so that the count of 1 after it can be put down to playing the
    // song.
    EXPECT_EQ(database().requestsFor("/media/1001/music.ogg"), 0u) << "audio waits until a song is played";

    const int gemsBefore = g.gems();
    // The sim plays the first listed song through the game's own driver, so the download of its
    // music happens inside this call.
    const GameSimReport report = GameSim::run(g.driver, GameSimOptions{});
    EXPECT_TRUE(report.completed);
    EXPECT_EQ(report.stars, 3);
    EXPECT_EQ(report.resultStars, 3);
    EXPECT_GT(g.gems(), gemsBefore) << "the completed song paid its gems";
    EXPECT_EQ(database().requestsFor("/media/1001/music.ogg"), 1u);
    ASSERT_NE(data.songClip[0], nullptr);
    EXPECT_NE(data.songClip[0], data.defaultClip);
    EXPECT_GT(data.songClip[0]->length(), 10) << "the song's own music, not the short default";
}

TEST_F(OnlineMode, TheKoreanLanguageListsTheKoreanSongs) {
    // Set before start(), which is when the settings lambda reads it.
    language = 1;
    database().serve();
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g, std::size(quartet::testing::KOREAN_SONGS)));
    // Names are compared place by place, so the order of the list is checked along with its
    // contents.
    for (std::size_t i = 0; i < std::size(quartet::testing::KOREAN_SONGS); ++i)
        EXPECT_EQ(nameOf(g, static_cast<int>(i)), quartet::testing::KOREAN_SONGS[i].name);
    EXPECT_EQ(GFWDataManager::instance->artistName[0], quartet::testing::KOREAN_SONGS[0].artist);
}

TEST_F(OnlineMode, AnIconThatIsNotThereGetsTheDefaultIconAndTheListIsStillBuilt) {
    // Removed before serve(). Folder 1002 belongs to row 1; row 2 is checked as well, to show that
    // one failed icon does not disturb the one after it.
    std::filesystem::remove(database().database() / "media" / "1002" / "icon.png");
    database().serve();
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g, ServedSongDatabase::ENGLISH_SONGS));
    ASSERT_TRUE(iconsIn(g));
    EXPECT_TRUE(isDefault(iconOf(g, 1)));
    EXPECT_FALSE(isDefault(iconOf(g, 2)));
}

// A database edited by hand may carry a chart the song maker's tool would refuse; one such
// reward once drove the saved balance to -999,850.
TEST_F(OnlineMode, ADownloadedSongWhoseChartCarriesAValueOutOfRangeIsLeftOutWithAWarningNamingIt) {
    // The chart is stored as JSON text inside a string of the JSON document. Changing one value
    // therefore takes two parses on the way in and two writes on the way out: the chart into
    // EditData.Json, then the whole document into its file.
    const std::filesystem::path document = database().database() / songdb::DatabaseFolder::DOCUMENT_FILE;
    auto held = LEServerData::Parse(engine::readTextFile(document).value());
    ASSERT_TRUE(held.ok()) << held.error().message;
    // A reference into the parsed document, so that the assignment to EditData.Json below changes
    // what is written back.
    GameData& ode = held->EngGameData[1];
    auto chart = SongData::Parse(ode.EditData.Json);
    ASSERT_TRUE(chart.ok()) << chart.error().message;
    chart->header.gemsToEarn = -1000000;
    ode.EditData.Json = engine::writeJson(*chart);
    ASSERT_TRUE(engine::replaceTextFile(document, engine::writeJson(*held)).ok());
    database().serve();
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g, ServedSongDatabase::ENGLISH_SONGS - 1));
    // The row is looked up by listing index, so the song left out leaves a gap at 1 and the songs
    // behind it do not move up.
    EXPECT_EQ(g.row(1), nullptr);
    EXPECT_EQ(nameOf(g, 0), ENGLISH_NAMES[0]);
    EXPECT_EQ(nameOf(g, 2), ENGLISH_NAMES[2]) << "the songs after it keep their listing index";
    EXPECT_TRUE(g.logged("the chart of \"Ode to Joy\" cannot be played, so its row is left out: header.gemsToEarn: -1000000 is below 0"));
}

TEST_F(OnlineMode, AudioThatDoesNotDecodeGetsTheDefaultClipAndTheSongStillPlays) {
    // The request itself succeeds and only the decoding fails. No earlier launch cached the music
    // in this test, so the default clip is what remains; with a cached copy the game would use
    // that.
    ASSERT_TRUE(engine::replaceTextFile(database().database() / "media" / "1001" / "music.ogg", "not a song").ok());
    database().serve();
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g, ServedSongDatabase::ENGLISH_SONGS));
    g.tap(engine::descendant(g.row(0), MenuRowLayout::PLAY_AREA.path));
    // Home exists once the board scene is loaded, so its instance serves as the sign that the song
    // began.
    ASSERT_TRUE(runUntil(g, [] { return Home::instance != nullptr; })) << "the board loads";
    EXPECT_EQ(GFWDataManager::instance->songClip[0], GFWDataManager::instance->defaultClip);
    EXPECT_FALSE(loadingShown());
}

TEST_F(OnlineMode, AWrongSecretShowsTheStatusAndLeaksNoSecretAndRetryWithTheRightOneListsTheSongs) {
    secret = "Wrong7secret7of7forty7letters7and7digit5";
    database().serve();
    GameLaunch& g = start();
    ASSERT_TRUE(runUntil(g, [] { return messageShown(); }));
    EXPECT_EQ(message(), "The song database refused the request (401)");
    EXPECT_FALSE(loadingShown()) << "the overlay goes when the message comes";
    EXPECT_TRUE(g.rows().empty());

    // Home has to be ready before the retry is pressed, so that the tap lands on a settled screen.
    g.waitForHome();
    // The key is changed in the running game, because the settings were read at start(). The retry
    // succeeds only if it reads AUTH_KEY afresh for its request.
    GFW_Variables::instance->AUTH_KEY = ServedSongDatabase::SECRET;
    // The log is told of this secret by hand, since it came in through AUTH_KEY and not through
    // the settings. The loop below expects it to be absent from the captured lines, along with the
    // wrong one.
    g.engine.log().addSecret(ServedSongDatabase::SECRET);
    g.tap(engine::descendant(MessagePanel::instance->panel.get(), MessagePanelLayout::RETRY.path));
    EXPECT_FALSE(messageShown());
    ASSERT_TRUE(listed(g, ServedSongDatabase::ENGLISH_SONGS));
    EXPECT_EQ(GFWDataManager::instance->songName.size(), static_cast<std::size_t>(ServedSongDatabase::ENGLISH_SONGS))
        << "the lists were emptied before the second download";
    for (const std::string& line : g.engine.log().captured()) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr(secret)));
        EXPECT_THAT(line, ::testing::Not(HasSubstr(ServedSongDatabase::SECRET)));
    }
    for (const std::string& line : database().requests()) EXPECT_THAT(line, ::testing::Not(HasSubstr(secret)));
    // Shows that the failed request did leave a line in the log, so the search for secrets above
    // had something to find.
    EXPECT_TRUE(g.logged("HTTP 401")) << "the failure is logged, its secret redacted";
}

TEST_F(OnlineMode, AServerThatStallsShowsTheMessageAfterTheTimeOutWhileFramesKeepRunning) {
    std::atomic<bool> released = false;  // outlives the server, whose thread reads it until it stops
    quartet::testing::LoopbackServer stalling;
    // The handler holds the answer back until the test releases it. It blocks on the server's
    // thread, so the game's frames go on unless the game itself waits for the request.
    stalling.routes().Get("/.json", [&](const httplib::Request&, httplib::Response& response) {
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        response.set_content("{}", "application/json");
    });
    stalling.start();
    databaseUrl = stalling.url("");
    stallSeconds = 1;
    GameLaunch& g = start();
    // The clock starts after start() has returned, when the request may already be under way. The
    // wait measured can thus be slightly shorter than the one-second limit, and the check below
    // accepts 0.9.
    const auto began = std::chrono::steady_clock::now();
    const std::int64_t firstFrame = g.engine.time().frameCount();
    const bool shownInTime = runUntil(
        g, [] { return messageShown(); }, 10);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Released before the first ASSERT, which leaves the function at once when it fails. The
    // handler would otherwise still be looping when the server is destroyed.
    released = true;
    ASSERT_TRUE(shownInTime);
    EXPECT_EQ(message(), "The song database did not answer in time");
    EXPECT_GE(waited, 0.9);
    // A game that blocked on the request would count next to no frames in that second, so the
    // frame count is what proves that the wait happens in the background.
    EXPECT_GT(g.engine.time().frameCount() - firstFrame, 100) << "frames ran while the server stalled";
    EXPECT_FALSE(loadingShown());
}

TEST_F(OnlineMode, ThePreviewDownloadsOnEveryStartAndPlayUsesTheHeldAudio) {
    database().serve();
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g, ServedSongDatabase::ENGLISH_SONGS));
    engine::GameObject* preview = engine::descendant(g.row(0), MenuRowLayout::PREVIEW.path);
    const auto previewPlays = [&] { return g.ui().songAudioSource->isPlaying(); };
    // The request count equals the round: 1 after the first preview and 2 after the second, even
    // though the clip was already held in the second round. Playing the song afterwards leaves the
    // count at 2.
    for (std::size_t start = 1; start <= 2; ++start) {
        g.tap(preview);
        ASSERT_TRUE(runUntil(g, previewPlays));
        EXPECT_EQ(database().requestsFor("/media/1001/music.ogg"), start);
        g.tap(preview);
        EXPECT_FALSE(previewPlays()) << "a second press stops the preview";
    }
    g.tap(engine::descendant(g.row(0), MenuRowLayout::PLAY_AREA.path));
    ASSERT_TRUE(runUntil(g, [] { return Home::instance != nullptr; }));
    EXPECT_EQ(database().requestsFor("/media/1001/music.ogg"), 2u) << "the held audio is played without a download";
}

TEST_F(OnlineMode, ARestartWithTheServerStoppedListsTheKeptCatalogueUnderANoticeAndPlaysACachedSong) {
    database().serve();
    {
        GameLaunch& first = start();
        ASSERT_TRUE(listed(first, ServedSongDatabase::ENGLISH_SONGS));
        ASSERT_TRUE(iconsIn(first));
        // The preview brings the music of song 0 onto the disk, while song 1 gets only its
        // catalogue entry and its icon. The offline half needs both states: one song that can be
        // played and one whose music is missing.
        first.tap(engine::descendant(first.row(0), MenuRowLayout::PREVIEW.path));
        ASSERT_TRUE(runUntil(first, [&] { return first.ui().songAudioSource->isPlaying(); })) << "the first song's audio is downloaded";
    }
    launch.reset();  // the server's stop waits for connections the game keeps alive
    database().stop();
    GameLaunch& g = start();
    // The notice and the finished list are asked for in the same frame, because the notice goes
    // away by itself and might be gone if it were checked after a separate wait.
    ASSERT_TRUE(runUntil(g, [&] { return noticeShown() && g.rows().size() == ServedSongDatabase::ENGLISH_SONGS && !loadingShown(); }));
    ASSERT_TRUE(iconsIn(g));
    const GFWDataManager& data = *GFWDataManager::instance;
    EXPECT_EQ(data.catalogueOrigin, GFWDataManager::KEPT);
    EXPECT_EQ(notice(), "No connection to the song database: playing offline with the songs kept on this device");
    EXPECT_FALSE(messageShown()) << "a notice, not a panel the player must close";
    EXPECT_TRUE(noticeTakesNoPresses());
    for (int i = 0; i < ServedSongDatabase::ENGLISH_SONGS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nameOf(g, i), ENGLISH_NAMES[i]);
        EXPECT_FALSE(isDefault(iconOf(g, i))) << "the kept icon";
    }

    g.waitForHome();
    g.tap(engine::descendant(g.row(1), MenuRowLayout::PLAY_AREA.path));
    // The offline notice may still be up when the row is pressed, so it is not enough that some
    // notice shows. The wait is for the text to change to the one about the music.
    ASSERT_TRUE(runUntil(g, [] { return noticeShown() && notice().starts_with("The music"); }))
        << "the list is usable under the notice, and a song whose music was never downloaded says so";
    EXPECT_EQ(notice(), "The music of Ode to Joy is not on this device, and there is no connection to the song database");
    EXPECT_EQ(Home::instance, nullptr) << "the song is not played with the default clip";
    EXPECT_FALSE(messageShown());
    EXPECT_FALSE(loadingShown());
    // Waited for before the sim starts, so that the run begins from a menu without a notice.
    ASSERT_TRUE(runUntil(g, [] { return !noticeShown(); })) << "the notice goes by itself";

    const GameSimReport report = GameSim::run(g.driver, GameSimOptions{});
    EXPECT_TRUE(report.completed);
    ASSERT_NE(data.songClip[0], nullptr);
    EXPECT_GT(data.songClip[0]->length(), 10) << "the cached music, not the short default";
}

// The catalogue address answers what the test sets, in front of the served database, whose media
// the catalogue names: a Wi-Fi login page, a refusal, a server in trouble.
struct CatalogueFront {
    // Guards the four fields below: answer() writes them on the test's thread while the handler
    // reads them on the server's. A request thus sees one whole answer and never the status of one
    // case with the body of the next.
    std::mutex mutex;
    int status = 200;
    std::string body;
    std::string type = "application/json";
    bool redirectForEver = false;
    // Declared last so that it is destroyed first: its handler uses the mutex and the strings
    // above, which have to outlive the server.
    quartet::testing::LoopbackServer server;

    CatalogueFront() {
        server.routes().Get("/.json", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            if (redirectForEver) {
                response.status = 302;
                // The redirect points back at the same route, so following it never ends until the
                // client gives up. The auth parameter is carried along, which keeps the repeated
                // request the same as the first.
                response.set_header("Location", "/.json?auth=" + request.get_param_value("auth"));
                return;
            }
            response.status = status;
            response.set_content(body, type);
        });
        server.start();
    }
    // Sets all four fields on each call, so nothing of an earlier case, such as the redirect,
    // carries over into the next.
    void answer(int withStatus, std::string withBody, std::string withType = "application/json", bool redirect = false) {
        std::lock_guard lock(mutex);
        status = withStatus;
        body = std::move(withBody);
        type = std::move(withType);
        redirectForEver = redirect;
    }
};

TEST_F(OnlineMode, AnAnswerThatIsNoCatalogueLeavesTheKeptOneWhichListsTheSongsThenAndAtALaterOfflineStart) {
    database().serve();
    const std::string document = engine::readTextFile(database().database() / songdb::DatabaseFolder::DOCUMENT_FILE).value();
    std::string badByte = document;
    // Offset 4 from the start of the name is the t of "to", after O, d, e and the space. The byte
    // 0xFF occurs nowhere in valid UTF-8, so this one byte spoils a document that is otherwise
    // intact.
    badByte.replace(badByte.find("Ode to Joy") + 4, 1, "\xff");
    // The brackets balance, so the text is complete JSON; a reader that called itself for each
    // level would go 100,000 calls deep.
    const std::string deep = R"({"EngGameData":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    CatalogueFront front;
    databaseUrl = front.server.url("");
    // The first launch gets the real document, because the cases below need a good catalogue to
    // have been kept.
    front.answer(200, document);
    {
        GameLaunch& first = start();
        ASSERT_TRUE(listed(first, ServedSongDatabase::ENGLISH_SONGS));
        EXPECT_EQ(GFWDataManager::instance->catalogueOrigin, GFWDataManager::FROM_NETWORK);
    }
    const std::string notACatalogue =
        "The song database sent something that is not a song catalogue: playing with the songs kept on this device";
    // One answer of the catalogue address and the notice it should lead to. The notice names the
    // reason, so the server error, the refusal and the redirect loop each have their own text, and
    // the answers that are no catalogue share one.
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* type;
        bool redirect;
        std::string notice;
    };
    const Case cases[] = {
        {"a Wi-Fi login page", 200, "<html><head><title>Sign in to the hotel's Wi-Fi</title></head><body><form></form></body></html>",
         "text/html", false, notACatalogue},
        {"one byte that is not UTF-8 in one song's name", 200, badByte, "application/json", false, notACatalogue},
        {"JSON nested 100,000 deep", 200, deep, "application/json", false, notACatalogue},
        {"the refusal object sent as a success", 200, R"({"error" : "Permission denied"})", "application/json", false, notACatalogue},
        {"an empty success", 200, "", "application/json", false, notACatalogue},
        {"a server error", 500, "<html>Internal Server Error</html>", "text/html", false,
         "The song database answered with an error (500): playing with the songs kept on this device"},
        {"a refusal", 401, R"({"error" : "Permission denied"})", "application/json", false,
         "The song database refused the request (401): playing with the songs kept on this device"},
        {"a redirect loop", 302, "", "text/plain", true,
         "The song database sent the request on too many times: playing with the songs kept on this device"},
    };
    // The cases share one catalogue folder and run in turn. An answer that overwrote or deleted
    // the kept copy would show in its own case or in the start that follows, and the offline start
    // after the loop checks the last one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        front.answer(c.status, c.body, c.type, c.redirect);
        GameLaunch& g = start();
        ASSERT_TRUE(listed(g, ServedSongDatabase::ENGLISH_SONGS));
        EXPECT_EQ(GFWDataManager::instance->catalogueOrigin, GFWDataManager::KEPT);
        EXPECT_EQ(nameOf(g, 1), ENGLISH_NAMES[1]) << "the kept catalogue, not the answer";
        ASSERT_TRUE(noticeShown());
        EXPECT_EQ(notice(), c.notice);
        EXPECT_FALSE(messageShown());
    }
    // Only the catalogue address goes down here. The database that serves the media is still up,
    // and the game reports no connection all the same.
    front.server.stop();
    GameLaunch& offline = start();
    ASSERT_TRUE(listed(offline, ServedSongDatabase::ENGLISH_SONGS)) << "no answer deleted the kept catalogue";
    EXPECT_EQ(GFWDataManager::instance->catalogueOrigin, GFWDataManager::KEPT);
    EXPECT_EQ(notice(), "No connection to the song database: playing offline with the songs kept on this device");
}

TEST_F(OnlineMode, AnAnswerThatIsNoCatalogueWithNothingKeptSaysSoAndListsNothing) {
    CatalogueFront front;
    databaseUrl = front.server.url("");
    front.answer(200, "<html>Sign in to the hotel's Wi-Fi</html>", "text/html");
    GameLaunch& g = start();
    ASSERT_TRUE(runUntil(g, [] { return messageShown(); }));
    // The same reason as in the notice, but without the part about playing on, and shown in the
    // message panel, because there is no kept catalogue to list.
    EXPECT_EQ(message(), "The song database sent something that is not a song catalogue");
    EXPECT_TRUE(g.rows().empty());
    EXPECT_FALSE(loadingShown());
}

TEST_F(OnlineMode, OnlyAKeptCatalogueThatItselfDoesNotDecodeIsDropped) {
    database().serve();
    {
        GameLaunch& first = start();
        ASSERT_TRUE(listed(first, ServedSongDatabase::ENGLISH_SONGS));
    }
    launch.reset();  // the server's stop waits for connections the game keeps alive
    database().stop();
    std::vector<std::filesystem::path> entries;
    for (const auto& file : std::filesystem::directory_iterator(folder / "catalogue")) entries.push_back(file.path());
    // The whole catalogue is kept as one file, so the index 0 used below is sure to be it.
    ASSERT_EQ(entries.size(), 1u);
    std::string kept = engine::readTextFile(entries[0]).value();
    // Steps past the first three lines: each round finds the next line end and moves one beyond
    // it. With "a\nb\nc\nBODY" the offset goes 2, 4, 6, and 6 is where BODY starts. The header is
    // left as it was, so what fails to decode is the catalogue text behind it.
    std::size_t headerEnd = 0;
    for (int line = 0; line < 3; ++line) headerEnd = kept.find('\n', headerEnd) + 1;
    ASSERT_TRUE(engine::replaceTextFile(entries[0], kept.substr(0, headerEnd) + "{\"EngGameData\": [{\"SongName\": ").ok());

    GameLaunch& g = start();
    ASSERT_TRUE(runUntil(g, [] { return messageShown(); }));
    // With the spoilt copy unusable, the offline start ends as if nothing had been kept: in a
    // message, with no rows.
    EXPECT_EQ(message(), "No connection to the song database");
    EXPECT_TRUE(g.rows().empty());
    EXPECT_FALSE(std::filesystem::exists(entries[0])) << "the spoilt copy is dropped";
    EXPECT_TRUE(g.logged(": the copy kept on this device does not decode, so it is dropped"));
}

TEST_F(OnlineMode, AnIconOrMusicAnswerThatDoesNotDecodeKeepsTheCachedOne) {
    database().serve();
    {
        GameLaunch& first = start();
        ASSERT_TRUE(listed(first, ServedSongDatabase::ENGLISH_SONGS));
        ASSERT_TRUE(iconsIn(first));
        first.tap(engine::descendant(first.row(0), MenuRowLayout::PREVIEW.path));
        ASSERT_TRUE(runUntil(first, [&] { return first.ui().songAudioSource->isPlaying(); })) << "the first song's audio is downloaded";
    }
    launch.reset();  // the server's stop waits for connections the game keeps alive
    database().stop();
    const std::filesystem::path media = database().database() / "media";
    // The files are changed while the server is down, between two launches. The game then asks
    // about copies it already holds and is sent new content that does not decode, one icon and one
    // piece of music.
    ASSERT_TRUE(engine::replaceTextFile(media / "1002" / "icon.png", "<html>Sign in to the hotel's Wi-Fi</html>").ok());
    ASSERT_TRUE(engine::replaceTextFile(media / "1001" / "music.ogg", "not a song").ok());
    // databaseUrl is not read again, so the database has to come back at the address it had
    // before; the cached copies are tied to the same media paths.
    database().serve();
    {
        GameLaunch& g = start();
        ASSERT_TRUE(listed(g, ServedSongDatabase::ENGLISH_SONGS));
        ASSERT_TRUE(iconsIn(g));
        EXPECT_FALSE(isDefault(iconOf(g, 1))) << "the cached icon";
        EXPECT_TRUE(g.logged("/media/1002/icon.png: the answer does not decode, so the copy kept on this device stands in"));
        g.tap(engine::descendant(g.row(0), MenuRowLayout::PLAY_AREA.path));
        ASSERT_TRUE(runUntil(g, [] { return Home::instance != nullptr; })) << "the board loads";
        const GFWDataManager& data = *GFWDataManager::instance;
        ASSERT_NE(data.songClip[0], nullptr);
        EXPECT_NE(data.songClip[0], data.defaultClip);
        EXPECT_GT(data.songClip[0]->length(), 10) << "the cached music";
        // The spaces around each path make it match as a whole field of the request line. The last
        // matching line is the one that counts, since the first launch asked for the same files. A
        // 304 there would mean that the spoilt file was never sent and that the checks above had
        // proved nothing.
        for (const char* path : {" /media/1002/icon.png ", " /media/1001/music.ogg "}) {
            std::string last;
            for (const std::string& line : database().requests())
                if (line.find(path) != std::string::npos) last = line;
            EXPECT_THAT(last, ::testing::EndsWith(" 200")) << path << ": the spoilt file was sent whole";
        }
    }
    launch.reset();  // the server's stop waits for connections the game keeps alive
    database().stop();
    // A third launch, now without a server, shows that the cached icon and music are still on the
    // disk after the spoilt answers and were not merely held in memory.
    GameLaunch& offline = start();
    ASSERT_TRUE(listed(offline, ServedSongDatabase::ENGLISH_SONGS));
    ASSERT_TRUE(iconsIn(offline));
    EXPECT_FALSE(isDefault(iconOf(offline, 1))) << "the spoilt answer deleted nothing";
    EXPECT_TRUE(GameSim::run(offline.driver, GameSimOptions{}).completed) << "with the cached music";
}

TEST_F(OnlineMode, ASecondStartWithTheServerUpIsAnsweredNotModifiedAndReadsNothingTwice) {
    database().serve();
    const auto previewFirstSong = [this](GameLaunch& g) {
        g.tap(engine::descendant(g.row(0), MenuRowLayout::PREVIEW.path));
        return runUntil(g, [&] { return g.ui().songAudioSource->isPlaying(); });
    };
    {
        GameLaunch& first = start();
        ASSERT_TRUE(listed(first, ServedSongDatabase::ENGLISH_SONGS));
        ASSERT_TRUE(iconsIn(first));
        ASSERT_TRUE(previewFirstSong(first));
    }
    // The request list keeps growing over both launches, so this mark separates the second
    // launch's requests from the first's.
    const std::size_t before = database().requests().size();
    GameLaunch& g = start();
    ASSERT_TRUE(listed(g, ServedSongDatabase::ENGLISH_SONGS));
    ASSERT_TRUE(iconsIn(g));
    EXPECT_EQ(GFWDataManager::instance->catalogueOrigin, GFWDataManager::NOT_MODIFIED);
    EXPECT_FALSE(messageShown());
    for (int i = 0; i < ServedSongDatabase::ENGLISH_SONGS; ++i) EXPECT_FALSE(isDefault(iconOf(g, i))) << i;
    ASSERT_TRUE(previewFirstSong(g));
    // The answer 304 carries no body, so music of full length here must have come from the cache.
    EXPECT_GT(GFWDataManager::instance->songClip[0]->length(), 10);

    const std::vector<std::string> requests = database().requests();
    // One request for the catalogue, one for each icon and one for the previewed music: with six
    // songs, 1 + 6 + 1 = 8. A higher count would mean that something was asked for twice.
    ASSERT_EQ(requests.size() - before, 1u + ServedSongDatabase::ENGLISH_SONGS + 1u)
        << "the catalogue, each icon and the audio, asked again";
    for (std::size_t i = before; i < requests.size(); ++i) EXPECT_THAT(requests[i], ::testing::EndsWith(" 304"));
}

// `quartet sim --online` reads the database's address from the configuration and its secret from the environment.
// The report is its standard output; the log's lines go to standard error.
quartet::testing::SeparateOutcome simOnline(const std::filesystem::path& folder, const std::string& url, const std::string& arguments) {
    // Written anew on each call, so a caller may pass a different address each time.
    const std::filesystem::path config = folder / "online.json";
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has to return one.
    EXPECT_TRUE(engine::replaceTextFile(config, R"({"songDatabase": {"url": ")" + url + R"("}})").ok());
    // The two output streams are kept apart, so a caller can parse standard output as JSON even
    // when the log has written lines. Arguments are appended last, and a test that wants a
    // particular data folder adds --data-dir there.
    return quartet::testing::runShellApart("QUARTET_DATA_DIR='" + (folder / "data").string() +
                                           "' QUARTET_DATABASE_SECRET=" + ServedSongDatabase::SECRET + " " + QUARTET_PROGRAM +
                                           " --config " + config.string() + " sim --online " + arguments);
}

TEST_F(OnlineMode, SimOnlinePlaysTheFirstListedSongAndReportsTheListOrEndsWithStatus3AndTheReason) {
    database().serve();
    const auto began = std::chrono::steady_clock::now();
    const auto played = simOnline(folder, databaseUrl, "--autoplay");
    // Measured around the whole process, start-up and exit included, so the times the program
    // reports about itself must come out smaller.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_EQ(played.status, 0) << played.err;
    const auto report = engine::readJson<OnlineSimReport>(played.out);
    ASSERT_TRUE(report.ok()) << played.out << played.err;
    EXPECT_TRUE(report->completed);
    EXPECT_EQ(report->songs, ServedSongDatabase::ENGLISH_SONGS);
    EXPECT_EQ(report->catalogue, "network");
    EXPECT_THAT(played.out, HasSubstr(R"("listedAfterSeconds":)"));
    EXPECT_GT(report->listedAfterSeconds, 0);
    EXPECT_LE(report->listedAfterSeconds, report->iconsAfterSeconds) << "no icon shows before the list";
    EXPECT_LT(report->iconsAfterSeconds, wall) << "seconds of the program's own run";

    const auto korean = simOnline(folder, databaseUrl, "--autoplay --lang ko");
    ASSERT_EQ(korean.status, 0) << korean.err;
    EXPECT_EQ(engine::readJson<OnlineSimReport>(korean.out)->songs, static_cast<int>(std::size(quartet::testing::KOREAN_SONGS)));

    database().stop();
    // Two runs have succeeded with the same environment, yet this one is expected to list nothing:
    // a kept catalogue is expected only of runs that name their folder with --data-dir, as the
    // status 4 test does.
    const auto unreachable = simOnline(folder, databaseUrl, "--autoplay");
    EXPECT_EQ(unreachable.status, 3);
    EXPECT_THAT(unreachable.err, HasSubstr("no song is listed: No connection to the song database"));
    EXPECT_THAT(unreachable.out + unreachable.err, ::testing::Not(HasSubstr(ServedSongDatabase::SECRET)));
}

// The network's waits pass in wall time: a frame while the sim waits takes at least its own
// length, so the game waits no more game time than the player waits real time.
TEST_F(OnlineMode, TheOnlineSimWaitsForTheNetworkInWallTimeAndTimesTheListAndItsIcons) {
    database().serve();
    const std::string document = engine::readTextFile(database().database() / songdb::DatabaseFolder::DOCUMENT_FILE).value();
    // Static, so the handler can use it without capturing it.
    static constexpr double CATALOGUE_SECONDS = 0.5;
    quartet::testing::LoopbackServer slow;
    // Only the catalogue is slow. The document is copied into the handler and still names the
    // media of the served database, so the icons arrive from there at normal speed.
    slow.routes().Get("/.json", [document](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::duration<double>(CATALOGUE_SECONDS));
        response.set_content(document, "application/json");
    });
    slow.start();
    databaseUrl = slow.url("");
    // Taken before start() and handed to the sim as the zero point of its times. The 0.5 s the
    // catalogue takes is therefore a lower bound for listedAfterSeconds, and wall an upper bound
    // for iconsAfterSeconds.
    const auto began = std::chrono::steady_clock::now();
    GameLaunch& g = start();
    GameSimOptions options;
    // No song is played, so nearly all the game time counted below is spent waiting;
    // options.seconds adds just 0.1 s.
    options.play = false;
    options.seconds = 0.1;
    const auto run = OnlineSim::run(g.driver, options, began);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_TRUE(run.ok()) << run.error().message;
    EXPECT_GE(run->report.listedAfterSeconds, CATALOGUE_SECONDS);
    EXPECT_LE(run->report.listedAfterSeconds, run->report.iconsAfterSeconds);
    EXPECT_LE(run->report.iconsAfterSeconds, wall);
    EXPECT_EQ(GFWDataManager::instance->IconsWaiting(), 0u) << "the sim waits for the icons too";
    const double gameSeconds = g.engine.time().unscaledTime();
    EXPECT_GE(gameSeconds, CATALOGUE_SECONDS);
    // Once the waiting is over, the 0.1 s of options.seconds may pass faster than real time, so it
    // is added to the limit along with 0.05 s of tolerance. With a wall time of 0.8 s the game's
    // clock may show at most 0.95 s.
    EXPECT_LE(gameSeconds, wall + options.seconds + 0.05) << "the game's clock never ran ahead of the wall clock while it waited";
}

// The local catalogue file lies in the data folder: written when it is there, named when it is not.
TEST_F(OnlineMode, SimOnlineExportsTheListedSongsToTheLocalCatalogueFileInTheDataFolder) {
    database().serve();
    const std::filesystem::path data = folder / "exporting";
    const std::filesystem::path file = data / "local-catalogue.json";
    // A missing file is reported as an error on standard error, but the run itself went as asked
    // and still ends with status 0.
    const auto absent = simOnline(folder, databaseUrl, "--autoplay-tiles 0 --data-dir " + data.string());
    EXPECT_EQ(absent.status, 0) << absent.err;
    EXPECT_THAT(absent.err, HasSubstr("quartet: error: File not found: " + file.string() + "\n"));
    EXPECT_FALSE(std::filesystem::exists(file)) << "the file is never created";

    // An empty file is enough to be written to: its presence switches the export on, whatever it
    // holds.
    ASSERT_TRUE(engine::replaceTextFile(file, "").ok());
    const auto written = simOnline(folder, databaseUrl, "--autoplay-tiles 0 --data-dir " + data.string());
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_THAT(written.err, ::testing::Not(HasSubstr("File not found")));
    const auto document = Jsondata::Parse(engine::readTextFile(file).value());
    ASSERT_TRUE(document.ok()) << document.error().message;
    EXPECT_EQ(document->JsonVersion, "1.0");
    ASSERT_EQ(document->data.size(), static_cast<std::size_t>(ServedSongDatabase::ENGLISH_SONGS));
    EXPECT_EQ(document->data[1].SongName, ENGLISH_NAMES[1]);
}

// Status 4 is a run asked for that was not played as asked: the report still comes, the reason on standard error.
TEST_F(OnlineMode, SimOnlineEndsWithStatus4AndTheReasonWhenTheRunAskedForWasNotPlayed) {
    // The first English song loses its music before serving, so each English run below lacks it.
    // Online, the default clip stands in and the run is played; offline, the song does not start.
    // Both end with status 4, for different reasons.
    std::filesystem::remove(database().database() / "media" / "1001" / "music.ogg");
    database().serve();
    // The last three runs share this folder, so the offline one finds the catalogue that the two
    // before it kept. The first run goes without it.
    const std::string kept = " --data-dir " + (folder / "kept").string();
    const auto withoutMusic = simOnline(folder, databaseUrl, "--autoplay");
    EXPECT_EQ(withoutMusic.status, 4) << withoutMusic.err;
    EXPECT_THAT(withoutMusic.err, HasSubstr("quartet: error: the music of Twinkle, Twinkle, Little Star could not be fetched: the run was "
                                            "played with the default clip in its place"));
    EXPECT_TRUE(engine::readJson<OnlineSimReport>(withoutMusic.out).ok()) << withoutMusic.out;

    const auto cutShort = simOnline(folder, databaseUrl, "--autoplay --seconds 30" + kept);
    EXPECT_EQ(cutShort.status, 4) << cutShort.err;
    EXPECT_THAT(cutShort.err, HasSubstr("quartet: error: the run never ended: after 30 s it had no result"));
    const auto report = engine::readJson<OnlineSimReport>(cutShort.out);
    ASSERT_TRUE(report.ok()) << cutShort.out;
    // Neither completed nor failed: the time ran out while the run was still open, which is a
    // third outcome next to winning and losing.
    EXPECT_FALSE(report->completed);
    EXPECT_FALSE(report->failed);

    // The Korean list keeps the whole catalogue and its own songs' music, none of the English.
    const auto korean = simOnline(folder, databaseUrl, "--autoplay --lang ko" + kept);
    ASSERT_EQ(korean.status, 0) << korean.err;
    database().stop();
    // Asks for the English list, though the Korean run was the last to store anything. The
    // catalogue is there for both languages, but the first English song's music never reached the
    // cache.
    const auto offline = simOnline(folder, databaseUrl, "--autoplay" + kept);
    EXPECT_EQ(offline.status, 4) << offline.err;
    EXPECT_THAT(offline.err, HasSubstr("quartet: error: the run never started: The music of Twinkle, Twinkle, Little Star is not on this "
                                       "device, and there is no connection to the song database"))
        << "the sim waited out the offline notice, and its press reached the row";
    EXPECT_THAT(offline.out, HasSubstr(R"("catalogue":"kept")"));
}

}  // namespace
