/*
 * Runs an HTTP cache against a real loopback server and checks whether each answer comes from the
 * network, from a 304 or from the held entry. The fixture joins a server of tagged documents, an
 * engine whose driver is pumped until a fetch is done, and a cache over a folder in the temp
 * directory. Fetching stores nothing by itself, so a test that needs a held entry passes the
 * answer to keep() afterwards. The document handler runs on the server's threads and records each
 * If-None-Match under a mutex; tests read the last one back to learn what the cache sent.
 */
#include "engine/net/HttpCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Files.h"
#include "tests/engine/net/LoopbackServer.h"

using namespace quartet::engine;
using namespace std::chrono_literals;
using quartet::headless::HeadlessDriver;
using quartet::testing::LoopbackServer;
using Origin = HttpCache::Origin;

namespace {

constexpr auto PATIENCE = 5s;
// Letters and digits only, so URL encoding would leave it unchanged and a plain search finds it
// wherever it was written.
constexpr const char* SECRET = "Zx81Spectrum48kCommodore64Amiga500";

// A server of a few documents, each with its tag; it answers a matching If-None-Match with 304
// and remembers which tag each request carried.
struct TaggedServer {
    std::map<std::string, std::string> documents;  // path -> body; the tag is the body's length and first letter
    std::map<std::string, int> failures;           // path -> the status it answers with instead; 302 sends it back to itself
    std::vector<std::string> conditions;           // the If-None-Match of each request, "" for none
    std::mutex mutex;
    // Declared last so that it is destroyed first: its destructor joins the threads whose handlers
    // use the maps and the mutex above.
    LoopbackServer server;

    // "apples" gives "6a", with the quotes as part of the tag. Two bodies of equal length and
    // first letter share a tag, so a test that changes a document must change one of the two for
    // the server to send it whole.
    static std::string tagOf(const std::string& body) { return "\"" + std::to_string(body.size()) + body.substr(0, 1) + "\""; }
    void start() {
        server.routes().Get(R"(/doc/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            const std::string condition = request.get_header_value("If-None-Match");
            // Recorded before the failure check, so requests answered with an error are counted as
            // well.
            conditions.push_back(condition);
            if (const auto failure = failures.find(request.matches[1]); failure != failures.end()) {
                response.status = failure->second;
                // The redirect leads back to the same path, so a client that follows it gets
                // another redirect and never a body.
                if (failure->second == 302) response.set_header("Location", request.path);
                else response.set_content("<html>error page</html>", "text/html");
                return;
            }
            const std::string& body = documents.at(request.matches[1]);
            response.set_header("ETag", tagOf(body));
            // A 304 carries no body, so the text the caller then sees must come from the held
            // entry.
            if (condition == tagOf(body)) response.status = 304;
            else response.set_content(body, "text/plain");
        });
        server.start();
    }
    // "(none)" means no request has come yet, while "" means the last one came without a
    // condition.
    std::string lastCondition() {
        std::lock_guard lock(mutex);
        return conditions.empty() ? "(none)" : conditions.back();
    }
};

struct HttpCacheTest : ::testing::Test {
    TaggedServer served;
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("quartet-http-cache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Engine e;
    HeadlessDriver driver{e};
    // Built from the folder and the engine, so it must stay declared after both; it is then also
    // destroyed before them.
    HttpCache cache{e.http(), e.log(), {folder, 1 << 20}};

    void SetUp() override {
        // The cache member already exists when SetUp runs, so the folder is cleared after the
        // cache was constructed over it.
        std::filesystem::remove_all(folder);
        e.log().setSink({});
        e.log().startCapture();
        e.scenes().registerScene("Main", [](Scene&) {});
        driver.loadScene("Main");
        served.documents = {{"a", "apples"}, {"b", "bananas"}, {"c", "cherries"}, {"d", "dates"}};
        served.start();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string url(const std::string& name) const { return served.server.url("/doc/" + name); }
    // The answer arrives over a real socket, so the driver is run in real time until the task is
    // done. After PATIENCE it gives up and returns a default Answer instead of asking an
    // unfinished task for its result.
    HttpCache::Answer fetch(HttpCache& from, const std::string& address) {
        Task<HttpCache::Answer> task = from.fetch(address, HttpOptions{});
        return driver.runUntilInRealTime([&] { return task.done(); }, PATIENCE) ? task.result() : HttpCache::Answer{};
    }
    HttpCache::Answer fetch(const std::string& address) { return fetch(cache, address); }
    HttpCache::Answer fetchAndKeep(const std::string& address) {
        HttpCache::Answer answer = fetch(address);
        cache.keep(address, answer);
        return answer;
    }
    // The order of the files is unspecified, and a folder that does not exist makes the iterator
    // throw, so call it only once something has been kept.
    std::vector<std::filesystem::path> files() const {
        std::vector<std::filesystem::path> found;
        for (const auto& file : std::filesystem::directory_iterator(folder)) found.push_back(file.path());
        return found;
    }
};

// The first fetch has no tag to send. The second sends "6a", gets a 304 and takes its text from
// the entry. The third sends "6a" again, but "avocados" is tagged "8a", so the new body comes
// whole.
TEST_F(HttpCacheTest, AKeptAnswerIsAskedForConditionallyAndServedFromTheCacheWhenNotModified) {
    const HttpCache::Answer first = fetchAndKeep(url("a"));
    EXPECT_EQ(first.origin, Origin::Network);
    EXPECT_EQ(first.text(), "apples");
    EXPECT_EQ(served.lastCondition(), "");

    const HttpCache::Answer second = fetch(url("a"));
    EXPECT_EQ(served.lastCondition(), TaggedServer::tagOf("apples"));
    EXPECT_EQ(second.network.outcome, HttpOutcome::NotModified);
    EXPECT_EQ(second.origin, Origin::NotModified);
    EXPECT_EQ(second.text(), "apples");
    EXPECT_EQ(second.etag, TaggedServer::tagOf("apples"));

    served.documents["a"] = "avocados";
    const HttpCache::Answer changed = fetch(url("a"));
    EXPECT_EQ(changed.origin, Origin::Network);
    EXPECT_EQ(changed.text(), "avocados");
}

TEST_F(HttpCacheTest, OnlyWhatTheCallerKeepsIsHeldAndWhatItForgetsIsFetchedWhole) {
    fetch(url("a"));
    fetch(url("a"));
    EXPECT_EQ(served.lastCondition(), "") << "an answer not kept is not held";

    cache.keep(url("a"), fetch(url("a")));
    cache.forget(url("a"));
    EXPECT_EQ(fetch(url("a")).origin, Origin::Network);
    EXPECT_EQ(served.lastCondition(), "");
    // Still nothing held after the fetch above: fetching a forgotten address does not put its
    // entry back.
    EXPECT_EQ(cache.heldBytes(), 0u);
}

TEST_F(HttpCacheTest, AnUnreachableServerIsAnsweredFromTheCacheAndOnlyThere) {
    fetchAndKeep(url("a"));
    const std::string a = url("a"), b = url("b");
    served.server.stop();
    // A fresh cache over the same folder: what is kept outlives the program.
    HttpCache restarted(e.http(), e.log(), {folder, 1 << 20});
    const HttpCache::Answer kept = fetch(restarted, a);
    EXPECT_EQ(kept.origin, Origin::Kept);
    EXPECT_EQ(kept.text(), "apples");
    EXPECT_EQ(kept.network.outcome, HttpOutcome::ConnectionError) << "the caller can still tell why";
    const HttpCache::Answer none = fetch(restarted, b);
    EXPECT_FALSE(none.hasBody());
    EXPECT_EQ(none.network.outcome, HttpOutcome::ConnectionError);
}

TEST_F(HttpCacheTest, AnErrorStatusOrARefusedRequestIsAnsweredFromTheCacheAndOnlyThere) {
    // Kept once, outside the loop, so this one entry has to survive all four failures.
    fetchAndKeep(url("a"));
    const struct {
        int status;
        HttpOutcome outcome;
    } cases[] = {{500, HttpOutcome::HttpError}, {401, HttpOutcome::HttpError}, {404, HttpOutcome::HttpError}, {302, HttpOutcome::Refused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        {
            // The handler reads the failures on a server thread. The lock must be released before
            // the fetches below, or the handler would wait for it and the fetch would run out of
            // time.
            std::lock_guard lock(served.mutex);
            served.failures = {{"a", c.status}, {"b", c.status}};
        }
        const HttpCache::Answer kept = fetch(url("a"));
        EXPECT_EQ(kept.origin, Origin::Kept);
        EXPECT_EQ(kept.text(), "apples");
        EXPECT_EQ(kept.network.outcome, c.outcome) << "the caller can still tell why";
        const HttpCache::Answer none = fetch(url("b"));
        EXPECT_FALSE(none.hasBody());
        EXPECT_EQ(none.network.outcome, c.outcome);
    }
}

// A fresh body the caller cannot decode: the held one stands in, and is still held afterwards.
TEST_F(HttpCacheTest, TheHeldEntryStandsInForAFreshBodyTheCallerCannotUse) {
    fetchAndKeep(url("a"));
    served.documents["a"] = "a login page";
    HttpCache::Answer fresh = fetch(url("a"));
    ASSERT_EQ(fresh.origin, Origin::Network);
    // The result mixes two answers: body and tag come from the entry, the network part from the
    // fresh answer.
    const HttpCache::Answer held = cache.heldInstead(url("a"), fresh);
    EXPECT_EQ(held.origin, Origin::Kept);
    EXPECT_EQ(held.text(), "apples");
    EXPECT_EQ(held.etag, TaggedServer::tagOf("apples"));
    EXPECT_EQ(held.network.status, 200) << "the caller can still tell the answer came";
    EXPECT_EQ(fetch(url("a")).text(), "a login page") << "asked for with the held tag";
    EXPECT_EQ(served.lastCondition(), TaggedServer::tagOf("apples"));

    EXPECT_FALSE(cache.heldInstead(url("b"), fetch(url("b"))).hasBody()) << "nothing held";
    HttpCache nowhere(e.http(), e.log(), {});
    EXPECT_FALSE(nowhere.heldInstead(url("a"), fresh).hasBody()) << "a cache that keeps nothing";
}

TEST_F(HttpCacheTest, AnEntryThatIsNotAWholeEntryOfItsAddressIsNotHeld) {
    fetchAndKeep(url("a"));
    ASSERT_EQ(files().size(), 1u);
    // An empty file, a first line with nothing after it, and an entry complete in form but written
    // for another address.
    const std::vector<std::string> spoilt = {"", "quartet-http-cache 1\n", "quartet-http-cache 1\nhttp://elsewhere/doc/a\n\"6a\"\napples"};
    for (const std::string& content : spoilt) {
        SCOPED_TRACE(content);
        // The folder is listed anew each round, so the loop relies on the spoilt file still being
        // there after a fetch.
        ASSERT_TRUE(replaceTextFile(files()[0], content).ok());
        const HttpCache::Answer answer = fetch(url("a"));
        EXPECT_EQ(served.lastCondition(), "");
        EXPECT_EQ(answer.origin, Origin::Network);
        EXPECT_EQ(answer.text(), "apples");
    }
}

TEST_F(HttpCacheTest, TheLeastRecentlyUsedEntriesGoWhenTheFolderOutgrowsItsLimit) {
    fetchAndKeep(url("a"));
    const std::uintmax_t entryBytes = cache.heldBytes();
    // Room for three and a half entries. The bodies differ by a few bytes (5 to 8), and the half
    // entry absorbs that, so three fit and a fourth does not.
    HttpCache small(e.http(), e.log(), {folder, entryBytes * 3 + entryBytes / 2});
    for (const char* name : {"b", "c"}) small.keep(url(name), fetch(small, url(name)));
    small.keep(url("a"), fetch(small, url("a")));  // used again: now b is the least recently used
    small.keep(url("d"), fetch(small, url("d")));
    EXPECT_LE(small.heldBytes(), entryBytes * 3 + entryBytes / 2);
    EXPECT_EQ(files().size(), 3u);
    // These fetches are not kept, so getting b again pushes out none of the others before they are
    // checked.
    const std::map<std::string, Origin> expected = {
        {"a", Origin::NotModified}, {"b", Origin::Network}, {"c", Origin::NotModified}, {"d", Origin::NotModified}};
    for (const auto& [name, origin] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fetch(small, url(name)).origin, origin);
    }
}

TEST_F(HttpCacheTest, TheAddressSecretReachesNoFileNameAndNoFileAndAnotherSecretFindsTheSameEntry) {
    // This route does not record conditions, so lastCondition() tells of the /doc/ requests alone.
    served.server.routes().Get("/.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("ETag", "\"cat\"");
        response.set_content("{}", "application/json");
    });
    // Here the secret ends the address; in the next one another parameter follows it, so both
    // shapes are covered.
    fetchAndKeep(url("a") + "?auth=" + SECRET);
    fetchAndKeep(served.server.url("/.json?auth=") + SECRET + "&lang=en");
    ASSERT_EQ(files().size(), 2u);
    for (const auto& file : files()) {
        EXPECT_EQ(file.filename().string().find(SECRET), std::string::npos);
        EXPECT_EQ(readTextFile(file)->find(SECRET), std::string::npos) << file;
    }
    EXPECT_EQ(HttpCache::keyOf("https://db/.json?auth=x&lang=en"), HttpCache::keyOf("https://db/.json?auth=y&lang=en"));
    // The held tag goes out although the auth value differs, which shows that the entry was found.
    fetch(url("a") + "?auth=another");
    EXPECT_EQ(served.lastCondition(), TaggedServer::tagOf("apples"));
}

}  // namespace
