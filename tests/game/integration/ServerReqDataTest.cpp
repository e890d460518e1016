/*
 * Checks how a launched game fetches its settings document over HTTP, copies it into the shared
 * APIData and only then starts the ad reporting. A typical test sets the reply with answer(),
 * launches with freshStart(), drives frames with runUntilSettled() and then compares the shared
 * data, the stored settings and the log. The constructor's shipped values come first, so a copied
 * field can be told from an untouched one. The address and the test mode are set before the
 * launch, the reply before the frames that fetch it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include "AdsWorld.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/HttpClient.h"
#include "engine/services/LocalAttribution.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/ServeProcess.h"
#include "tests/tools/songdb/SongdbFolders.h"
#include "tools/songdb/CatalogueBuilder.h"

using namespace quartet;
using namespace std::chrono_literals;
using quartet::testing::AdsWorld;
using quartet::testing::Launch;
using quartet::testing::LoopbackServer;

namespace {

constexpr const char* SETTINGS_PATH = "/settings/ServerData.json";
constexpr auto PATIENCE = 5s;  // the longest a test waits for the loopback server's answer

// A moment whose seconds register Singular at a threshold of 30.
std::chrono::system_clock::time_point seventeenSecondsPastTheMinute() {
    // Flooring to the minute first fixes the seconds at 17 whatever the real time is. 17 lies
    // between the shipped SingularTime of 7 and the fetched 30 that several tests use.
    const auto now = std::chrono::floor<std::chrono::minutes>(std::chrono::system_clock::now());
    return now + 17s;
}

struct ServerReqDataTest : AdsWorld {
    LoopbackServer server;
    // Atomic because the handler counts up while the test body reads the number without taking the
    // mutex.
    std::atomic<int> requests{0};
    // Guards status, body and contentType, which the test writes and the server's handler reads.
    std::mutex mutex;
    int status = 200;
    std::string body;
    std::string contentType = "application/json";

    // The values are neither 0 nor empty, so that a listed key absent from the document shows up
    // as a change: AdjustTime goes from 8 to 0. KochavaTime and TenjinAdCount are not among the
    // listed keys and should still read 9 and 6 after a fetch without the test mode.
    ServerReqDataTest() {
        api.SingularTime = 7;
        api.SingularAdCount = 4;
        api.SingularAPIKey = "shipped-singular-key";
        api.AdjustTime = 8;
        api.AdjustAdCount = 5;
        api.Sandbox = 1;
        api.shareURL = "shipped share text";
        api.TestingTime = 3;
        api.TestingAdCount = 2;
        api.KochavaTime = 9;
        api.TenjinAdCount = 6;
    }
    void SetUp() override {
        AdsWorld::SetUp();
        // The handler looks up the reply when a request arrives, so one registration serves a
        // whole loop of cases that call answer() in turn.
        server.routes().Get(SETTINGS_PATH, [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex);
            ++requests;
            response.status = status;
            response.set_content(body, contentType);
        });
        server.start();
        // Set in SetUp(), which runs before the test body, so a test can still clear or replace
        // the address before it calls freshStart().
        remoteSettings.url = server.url(SETTINGS_PATH);
    }
    void TearDown() override {
        AdsWorld::TearDown();  // the engine's client ends before the server
        server.stop();
    }
    // Replaces the three parts under one lock, so a request cannot see the new status together
    // with the old body.
    void answer(int withStatus, std::string withBody, std::string withType = "application/json") {
        std::lock_guard lock(mutex);
        status = withStatus;
        body = std::move(withBody);
        contentType = std::move(withType);
    }
    // A launch on a fresh installation whose clock registers Singular at a threshold of 30.
    Launch& freshStart(const std::function<void(engine::Engine&)>& beforeBuild = {}) {
        // The earlier launch ends before its folder is deleted. Removing the folder keeps a stored
        // "Singular" key of one case from being found by the next.
        launch.reset();
        std::filesystem::remove_all(folder);
        auto& l = start(beforeBuild);
        // Integration::instance belongs to the launch, so the clock can only be set after start().
        // It still comes before the first frame, and a test may replace it again before it runs
        // any.
        Integration::instance->clock = seventeenSecondsPastTheMinute;
        return l;
    }
    // Runs frames in real time until no download is under way, then a few more for the continuation.
    bool runUntilSettled() {
        // Without this step inFlight() would still be 0, and the wait below would end before
        // anything had been requested.
        launch->driver.step();  // the fetch starts before the first frame's updates
        // Waits in real time because the answer comes over a real socket, which simulated frame
        // time does not hurry.
        launch->driver.runUntilInRealTime([&] { return launch->engine.http().inFlight() == 0; }, PATIENCE);
        launch->driver.run(3);
        // False when the download outlasted PATIENCE; callers assert on it, so a hanging fetch is
        // reported as such and not as wrong values.
        return launch->engine.http().inFlight() == 0;
    }
    // True when some log line holds the text.
    bool mentions(const std::string& text) const {
        for (const std::string& line : launch->lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Refers to the live data, which changes as frames run. Tests that need the earlier state keep
    // a JSON copy of it.
    const APIData& shared() const { return *Integration::instance->apiData; }
    // A cast to a reference throws std::bad_cast if the launch uses another implementation, so a
    // wrong setup fails at once.
    engine::LocalAttribution& singular() { return dynamic_cast<engine::LocalAttribution&>(launch->engine.services().singular()); }
};

}  // namespace

TEST_F(ServerReqDataTest, ADocumentWithOnlyTimeCopiesEveryKeyAndThenStartsTheReporting) {
    answer(200, R"({"Time": 30})");
    auto& l = freshStart();
    ASSERT_TRUE(runUntilSettled());
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(shared().SingularTime, 30);
    // Listed keys that the document leaves out still overwrite: the shipped 4, 8, 5, 1, 3 and 2
    // all become 0.
    for (int copied : {shared().SingularAdCount, shared().AdjustTime, shared().AdjustAdCount, shared().Sandbox,
                       shared().TestingTime, shared().TestingAdCount})
        EXPECT_EQ(copied, 0);
    for (const std::string& copied : {shared().SingularAPIKey, shared().SingularSecretKey, shared().AdjustId, shared().shareURL})
        EXPECT_EQ(copied, "");
    EXPECT_EQ(shared().KochavaTime, 9) << "a field the document does not carry is left alone";
    EXPECT_EQ(shared().TenjinAdCount, 6);
    EXPECT_TRUE(shared().isAdEnabled);

    EXPECT_TRUE(l.logged("json"));
    EXPECT_EQ(settings().getString("Singular"), "Registered") << "the registration ran with the fetched threshold";
    // Both numbers come from the fetch: 30 from Time, and 0 where 4 was shipped, so the line was
    // written after the copy.
    EXPECT_TRUE(l.logged("Singular time   30  Singular ad count   0"));
    // The order matters: the answer has to be logged before the reporting begins, or the reporting
    // would have run on the shipped values.
    EXPECT_LT(l.indexOf("json"), l.indexOf("Greeneye"));
    EXPECT_FALSE(l.logged(R"({"Time": 30})")) << "the document's text is not logged";
}

TEST_F(ServerReqDataTest, ExtraKeysAreIgnoredAndTheListedOnesApplied) {
    // Three keys go to fields of another name: Time to SingularTime, URL to shareURL and
    // TestingCount to TestingAdCount. KochavaTime is present as 1 but is not a listed key, so the
    // shipped 9 must survive.
    answer(200, R"({"Time": 12, "SingularAdCount": 3, "SingularAPIKey": "fetched-singular-key", "SingularSecretKey": "fetched-secret",
                    "AdjustTime": 40, "AdjustAdCount": 2, "AdjustId": "fetched-adjust-token", "Sandbox": 0, "URL": "fetched share text",
                    "TestingCount": 9, "TestingTime": 11, "isAdEnabled": false, "KochavaTime": 1, "Unknown": {"nested": [1, 2]}})");
    auto& l = freshStart();
    ASSERT_TRUE(runUntilSettled());
    EXPECT_EQ(shared().SingularTime, 12);
    EXPECT_EQ(shared().SingularAdCount, 3);
    EXPECT_EQ(shared().SingularAPIKey, "fetched-singular-key");
    EXPECT_EQ(shared().SingularSecretKey, "fetched-secret");
    EXPECT_EQ(shared().AdjustTime, 40);
    EXPECT_EQ(shared().AdjustAdCount, 2);
    EXPECT_EQ(shared().AdjustId, "fetched-adjust-token");
    EXPECT_EQ(shared().Sandbox, 0);
    EXPECT_EQ(shared().shareURL, "fetched share text");
    EXPECT_EQ(shared().TestingAdCount, 9);
    EXPECT_EQ(shared().TestingTime, 11);
    EXPECT_TRUE(shared().isAdEnabled) << "a key of APIData that the document does not list is not copied";
    EXPECT_EQ(shared().KochavaTime, 9);
    EXPECT_EQ(shared().TenjinTime, 0) << "without the test mode the other services keep their values";

    // The test writes this line itself, so the redaction has to come from the log, which must have
    // learned the three values during the fetch.
    engine::log("the fetched keys: fetched-singular-key fetched-secret fetched-adjust-token");
    EXPECT_TRUE(l.logged("the fetched keys: [redacted] [redacted] [redacted]")) << "fetched secrets never reach the log";
}

TEST_F(ServerReqDataTest, TestModeGivesEveryServiceTheTestThresholdAndAdCount) {
    remoteSettings.testMode = true;
    // In test mode TestingTime and TestingCount win over the document's own numbers: SingularTime
    // ends at 59 and not 5, AdjustAdCount at 1 and not 8. Kochava and Tenjin, which the document
    // does not name, get the same pair.
    answer(200, R"({"Time": 5, "SingularAdCount": 7, "AdjustTime": 6, "AdjustAdCount": 8, "TestingTime": 59, "TestingCount": 1})");
    freshStart();
    // Replaces the clock of freshStart(). 58 lies above the document's 5 and 6 and the shipped 9,
    // and just below the test threshold of 59.
    Integration::instance->clock = [] { return std::chrono::floor<std::chrono::minutes>(std::chrono::system_clock::now()) + 58s; };
    ASSERT_TRUE(runUntilSettled());
    for (int time : {shared().SingularTime, shared().KochavaTime, shared().TenjinTime, shared().AdjustTime}) EXPECT_EQ(time, 59);
    for (int count : {shared().SingularAdCount, shared().KochavaAdCount, shared().TenjinAdCount, shared().AdjustAdCount})
        EXPECT_EQ(count, 1);
    for (const char* service : {"Singular", "Kochava", "Tenjin", "Adjust"})
        EXPECT_EQ(settings().getString(service), "Registered") << service << ": a threshold of 59 registers every installation";
}

TEST_F(ServerReqDataTest, AnAnswerThatIsNotASettingsDocumentChangesNothingAndStartsNothing) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        const char* type;
        const char* problem;  // the warning of a 2xx answer that is not a document; empty for an HTTP error
    };
    // Must outlive the cases, which keep only a pointer to its 200,000 characters.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // An HTTP error is refused for its status alone: the 404 case carries a body that would be
    // valid with a 200. The 2xx cases fail on their content, and one bad key rejects the whole
    // document, so the good Time beside a numeric URL is not applied either.
    const Case cases[] = {
        {"an HTTP error page that is not JSON", 500, "<html><body>Internal error</body></html>", "text/html", ""},
        {"the refusal object", 401, R"({"error" : "Permission denied"})", "application/json", ""},
        {"a missing document", 404, R"({"Time": 30})", "application/json", ""},
        {"a success that is not JSON", 200, "<html>maintenance</html>", "text/html", "remote settings: the answer is not a settings document: "},
        {"a success that is not an object", 200, "[30, 3]", "application/json", "the root: expected an object, found an array"},
        {"a key of the wrong type", 200, R"({"Time": "thirty"})", "application/json", "Time: expected an integer, found a string"},
        {"one key of the wrong type among good ones", 200, R"({"Time": 30, "URL": 7})", "application/json",
         "URL: expected a string, found an integer"},
        {"the refusal object sent as a success", 200, R"({"error" : "Permission denied"})", "application/json",
         "the root: holds none of the settings' keys (SingularAPIKey, "},
        {"an empty object", 200, "{}", "application/json", "the root: holds none of the settings' keys"},
        {"keys of the document all null", 200, R"({"Time": null, "URL": null})", "application/json",
         "the root: holds none of the settings' keys"},
        {"keys that differ only in letter case", 200, R"({"time": 30, "url": "share"})", "application/json",
         "the root: holds none of the settings' keys"},
        {"an empty success", 204, "", "application/json",
         "remote settings: the answer is not a settings document: not JSON: the text is empty"},
        {"a document nested 100,000 deep", 200, deep.c_str(), "application/json", "arrays and objects are nested too deeply"},
    };
    for (const Case& c : cases) {
        answer(c.status, c.body, c.type);
        // The setting goes in through the hook because freshStart() deletes the folder first, and
        // a value stored earlier would be lost.
        auto& l = freshStart([](engine::Engine& e) { e.settings().setInt("SingularRegInit", 1); });
        // Taken before the first frame and so before the fetch. Comparing the JSON text covers all
        // the fields that writeJson() writes, without naming them.
        const std::string before = engine::writeJson(shared());
        ASSERT_TRUE(runUntilSettled()) << c.name;
        EXPECT_EQ(engine::writeJson(shared()), before) << c.name;
        EXPECT_FALSE(settings().hasKey("Singular")) << c.name << ": the registration did not run";
        EXPECT_FALSE(singular().isStarted()) << c.name << ": StartSDK did not run";
        // Integer division keeps the class of the status: 200 and 204 give 2, while 401 and 404
        // give 4 and 500 gives 5. The "json" line thus appears for a success even when its content
        // is then refused.
        EXPECT_EQ(l.logged("json"), c.status / 100 == 2) << c.name;
        if (*c.problem) EXPECT_TRUE(mentions(c.problem)) << c.name;
        else EXPECT_TRUE(mentions("HTTP " + std::to_string(c.status))) << c.name << ": the client logged the status";
    }
}

TEST_F(ServerReqDataTest, AConnectionFailureChangesNothingAndStartsNothing) {
    // The address stays configured but nothing listens there any more. TearDown() stops the server
    // again, so stop() has to bear a second call.
    server.stop();
    auto& l = freshStart([](engine::Engine& e) { e.settings().setInt("SingularRegInit", 1); });
    const std::string before = engine::writeJson(shared());
    ASSERT_TRUE(runUntilSettled());
    EXPECT_EQ(engine::writeJson(shared()), before);
    EXPECT_FALSE(settings().hasKey("Singular"));
    EXPECT_FALSE(singular().isStarted());
    EXPECT_FALSE(l.logged("json"));
}

TEST_F(ServerReqDataTest, ASecondFetcherDoesNotFetchAgain) {
    answer(200, R"({"Time": 30})");
    auto& l = freshStart();
    ASSERT_TRUE(runUntilSettled());
    ASSERT_EQ(requests, 1);
    l.engine.scenes().loadScene("Menu");  // a single load builds the persistent objects again
    // Gives the newly built fetcher frames in which it could start a download; the check that
    // follows would prove little without them.
    l.driver.run(2);
    EXPECT_EQ(l.engine.http().inFlight(), 0u);
    ASSERT_TRUE(runUntilSettled());
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(l.count("json"), 1);
    int fetchers = 0;
    // A destroyed duplicate may still be visited, so it is left out of the count; adding the bool
    // counts 1 for a match.
    l.engine.forEachObject([&](const engine::GameObject& o) { fetchers += o.name() == "ServerReqData" && !o.isDestroyed(); });
    EXPECT_EQ(fetchers, 1);
}

TEST_F(ServerReqDataTest, WithoutAnAddressNothingIsFetched) {
    remoteSettings.url.clear();
    auto& l = freshStart();
    // A few plain frames are enough, as there is no download to wait for.
    l.driver.run(3);
    EXPECT_EQ(l.engine.http().inFlight(), 0u);
    EXPECT_EQ(requests, 0);
    EXPECT_FALSE(settings().hasKey("Singular"));
    EXPECT_TRUE(l.logged("remote settings: no address is configured (remoteSettings.url); the shipped settings are used"));
}

TEST_F(ServerReqDataTest, TheSettingsThatSongdbServeServesAreApplied) {
    quartet::testing::SongdbScratch scratch;
    const auto songs = scratch.path / "songs";
    quartet::testing::copyDemoSong("1001", songs, "1001");
    // The source has to lie in the songs folder before build() runs, since the served settings
    // come from the built folder.
    quartet::testing::writeFile(songs / songdb::CatalogueBuilder::SETTINGS_SOURCE,
                                R"({"Time": 30, "SingularAdCount": 2, "URL": "Play quartet with me"})");
    ASSERT_TRUE(songdb::CatalogueBuilder::build(songs, scratch.path / "db", "http://127.0.0.1").ok());
    quartet::testing::writeFile(scratch.path / "secret", "a-secret-the-settings-do-not-need\n");
    // Declared after scratch and therefore destroyed before it, so the process ends while its
    // folder is still there.
    quartet::testing::ServeProcess serve(scratch.path / "db", scratch.path / "secret", scratch.path / "access.log");
    ASSERT_GT(serve.port(), 0);
    remoteSettings.url = "http://127.0.0.1:" + std::to_string(serve.port()) + SETTINGS_PATH;

    auto& l = freshStart();
    ASSERT_TRUE(runUntilSettled());
    EXPECT_EQ(shared().SingularTime, 30);
    EXPECT_EQ(shared().SingularAdCount, 2);
    EXPECT_EQ(shared().shareURL, "Play quartet with me");
    EXPECT_TRUE(l.logged("json"));
    EXPECT_EQ(settings().getString("Singular"), "Registered");
    EXPECT_EQ(requests, 0) << "the test's own server was not asked";
}
