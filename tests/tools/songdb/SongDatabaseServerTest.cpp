/*
 * Runs the serve command as a child process over a database built from the demo songs, and tests
 * it from outside by HTTP, signals and its log. The base fixture copies, builds and starts in
 * SetUp; derived fixtures override serveOptions for short time-outs, long ones or TLS. Ordinary
 * requests go through httplib, while RawConnection sends what such a client would not, unfinished
 * heads above all. Each test has its own folder and server process, so one may stop the server or
 * rewrite the document without touching another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SongdbFolders.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/SelfSignedCertificate.h"
#include "engine/storage/Files.h"
#include "game/menu/LEServerData.h"
#include "support/FreePort.h"
#include "support/ServeProcess.h"
#include "tools/songdb/CatalogueBuilder.h"
#include "tools/songdb/DatabaseFolder.h"
#include "tools/songdb/SongDatabaseServer.h"

using namespace quartet;
using namespace quartet::songdb;
using quartet::testing::ServeProcess;
using quartet::testing::SongdbScratch;
using quartet::testing::writeFile;

namespace {

// Letters and digits alone, so it can stand in a query as it is; the clients here do not escape
// what they send.
const std::string SECRET = "q7Vx4PbM7nUr9Ke3Hm3Vt0Fs9Bl5Hz6SsTt9Da2";
// The answer is compared with this text byte for byte, so the settings must pass through the build
// unchanged.
const std::string SETTINGS = R"({"Time":30,"URL":"https://example.test/share"})";

// The demo songs built into a database folder and served from it, as a song maker would.
class ServedDemoSongs : public ::testing::Test {
protected:
    // The serve options of the fixture's server, before it starts.
    virtual std::vector<std::string> serveOptions() const { return {}; }

    void SetUp() override {
        for (const auto& song : std::filesystem::directory_iterator(quartet::testing::DEMO_SONGS))
            quartet::testing::copyDemoSong(song.path().filename().string(), scratch.path / "songs", song.path().filename().string());
        // This has to be in place before the build, which takes the settings from the songs
        // folder.
        writeFile(scratch.path / "songs" / CatalogueBuilder::SETTINGS_SOURCE, SETTINGS);
        // The port is not known yet, so the addresses written into the document carry none. The
        // tests compare such an address as text and fetch media by path instead.
        const auto built = CatalogueBuilder::build(scratch.path / "songs", database, "http://127.0.0.1");
        ASSERT_TRUE(built.ok() && built->problems.empty());
        writeFile(secretFile, SECRET + "\n");
        // serveOptions is virtual and called from here rather than from a constructor, where a
        // derived fixture's version would not be reached yet.
        server.emplace(database, secretFile, logFile, serveOptions());
        // Port 0 stands for a server that did not come up; its log then goes into the failure
        // message.
        ASSERT_GT(server->port(), 0) << *engine::readTextFile(logFile);
        // The file as built is what answers are compared with, and what the reread test makes its
        // changed copies from.
        document = *engine::readTextFile(database / DatabaseFolder::DOCUMENT_FILE);
    }

    // A new client for each call, so two calls to client() do not share a connection.
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", server->port());
        c.set_url_encode(false);  // paths go out exactly as written, `..` and escapes included
        return c;
    }

    // The paths below are built from scratch.path, so it must be declared first. It is also
    // destroyed last, after the server process object that works in the folder.
    SongdbScratch scratch;
    std::filesystem::path database = scratch.path / "db";
    std::filesystem::path secretFile = scratch.path / "secret";
    std::filesystem::path logFile = scratch.path / "access.log";
    std::optional<ServeProcess> server;
    std::string document;
};

struct Exchange {
    const char* name;
    std::string path;
    int status;
    std::optional<std::string> body;  // checked when given
    // JSON is the default for failures as well: the 403 and 404 rows for media leave it in place
    // and so expect a JSON answer, not an image type.
    std::string contentType = "application/json";
};

// Built from SECRET, which must stand above it: within one file such constants are initialised
// from top to bottom.
const std::string AUTH = "?auth=" + SECRET;

// A path that leads nowhere in the document is no failure: it answers 200 with null, even when it
// steps below a string. The wrong secrets come near the real one, with the same length, one
// character less and one more. Without `.json` a path is not a database path, and the right secret
// does not help. Settings and media need no secret, so the `..` rows must be stopped by the path
// check alone.
const Exchange EXCHANGES[] = {
    {"Subtree", "/EngGameData/0/UID.json" + AUTH, 200, "\"1001\""},
    {"SubtreeObject", "/EngGameData/5/EditData/Author.json" + AUTH, 200, "\"quartet-songdb\""},
    {"AbsentIndex", "/EngGameData/99.json" + AUTH, 200, "null"},
    {"AbsentKey", "/Nothing/here.json" + AUTH, 200, "null"},
    {"KeyUnderAString", "/EngVariables/SongsOrder/0.json" + AUTH, 200, "null"},
    {"NoSecret", "/.json", 401, SongDatabaseServer::PERMISSION_DENIED},
    {"WrongSecret", "/EngGameData.json?auth=" + std::string(SECRET.size(), 'x'), 401, SongDatabaseServer::PERMISSION_DENIED},
    {"SecretCutShort", "/.json?auth=" + SECRET.substr(0, SECRET.size() - 1), 401, SongDatabaseServer::PERMISSION_DENIED},
    {"SecretTooLong", "/.json" + AUTH + "0", 401, SongDatabaseServer::PERMISSION_DENIED},
    {"NotADatabasePath", "/EngGameData" + AUTH, 404, std::nullopt},
    {"SettingsWithoutSecret", "/settings/ServerData.json", 200, SETTINGS},
    {"IconWithoutSecret", "/media/1001/icon.png", 200, std::nullopt, "image/png"},
    {"MusicWithoutSecret", "/media/1006/music.ogg", 200, std::nullopt, "audio/ogg"},
    {"AbsentMedia", "/media/9999/icon.png", 404, std::nullopt},
    {"MediaUp", "/media/../database.json", 403, std::nullopt},
    {"MediaUpEscaped", "/media/%2e%2e/database.json", 403, std::nullopt},
    {"MediaUpTwice", "/media/1001/../../database.json", 403, std::nullopt},
    {"MediaAbsolute", "/media//etc/passwd", 403, std::nullopt},
};

// The fixture runs SetUp for each row, so each exchange gets a freshly built database and its own
// server.
class ServedDemoSongsExchange : public ServedDemoSongs, public ::testing::WithParamInterface<Exchange> {};

TEST_P(ServedDemoSongsExchange, AnswersAsTheDatabaseDoes) {
    const Exchange& exchange = GetParam();
    const auto answer = client().Get(exchange.path);
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, exchange.status);
    if (exchange.body) {
        EXPECT_EQ(answer->body, *exchange.body);
    }
    EXPECT_EQ(answer->get_header_value("Content-Type"), exchange.contentType);
    // The tag is asked for on 200 alone; the refusals in the table are not held to it.
    if (answer->status == 200) {
        EXPECT_FALSE(answer->get_header_value("ETag").empty());
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ServedDemoSongsExchange, ::testing::ValuesIn(EXCHANGES),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ServedDemoSongs, AnswersTheWholeDocumentThatReadsAsTheCatalogue) {
    const auto answer = client().Get("/.json" + AUTH);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, document);
    // Bytes equal to the file are not enough: the game's own parser must also read the answer and
    // find the six demo songs in it.
    const auto catalogue = LEServerData::Parse(answer->body);
    ASSERT_TRUE(catalogue.ok());
    EXPECT_EQ(catalogue->EngGameData.size(), 6u);
    EXPECT_EQ(catalogue->EngGameData[0].SongIconURL, "http://127.0.0.1/media/1001/icon.png");
}

TEST_F(ServedDemoSongs, MatchingEntityTagGetsNotModified) {
    // One path for each way an answer comes about: the whole document, a part of it and a media
    // file.
    for (const std::string& path : {"/.json" + AUTH, "/EngVariables.json" + AUTH, std::string("/media/1002/icon.png")}) {
        SCOPED_TRACE(path);
        const auto first = client().Get(path);
        ASSERT_TRUE(first);
        const std::string tag = first->get_header_value("ETag");
        ASSERT_FALSE(tag.empty());
        const auto again = client().Get(path, {{"If-None-Match", tag}});
        ASSERT_TRUE(again);
        // A 304 repeats the tag and has no body; the client goes on with the copy it holds.
        EXPECT_EQ(again->status, 304);
        EXPECT_EQ(again->get_header_value("ETag"), tag);
        EXPECT_TRUE(again->body.empty());
        // A tag the server did not give must bring the full answer again.
        const auto changed = client().Get(path, {{"If-None-Match", "\"0000\""}});
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->status, 200);
        EXPECT_EQ(changed->body, first->body);
    }
}

TEST_F(ServedDemoSongs, CompressesForAClientThatAcceptsGzip) {
    httplib::Client c = client();
    // Without this the client would unpack the body, and the size compared below would be that of
    // the plain document.
    c.set_decompress(false);
    const auto answer = c.Get("/.json" + AUTH, {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->get_header_value("Content-Encoding"), "gzip");
    EXPECT_LT(answer->body.size(), document.size() / 2);
    const auto plain = c.Get("/.json" + AUTH);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    EXPECT_EQ(plain->body, document);
}

TEST_F(ServedDemoSongs, StoredGzipOfTheDocumentReadsBackAsTheDocumentAndHasItsOwnTag) {
    const auto plain = client().Get("/.json" + AUTH, {{"Accept-Encoding", "identity"}});
    // Any weight above 0 accepts gzip, so 0.5 is enough, and the refused `br` listed before it
    // must not confuse the choice.
    const auto zipped = client().Get("/.json" + AUTH, {{"Accept-Encoding", "br;q=0, gzip;q=0.5"}});
    ASSERT_TRUE(plain && zipped);
    EXPECT_EQ(zipped->body, document);  // the client unpacks it
    // An entity tag stands for exact bytes. With one tag for both forms, a cache could take the
    // packed answer for the plain one.
    EXPECT_NE(zipped->get_header_value("ETag"), plain->get_header_value("ETag"));
    EXPECT_EQ(zipped->get_header_value("Content-Type"), "application/json");
    httplib::Client raw = client();
    raw.set_decompress(false);
    for (const char* refusing : {"gzip;q=0", "identity", "deflate"}) {
        const auto answer = raw.Get("/.json" + AUTH, {{"Accept-Encoding", refusing}});
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->has_header("Content-Encoding")) << refusing;
        EXPECT_EQ(answer->body, document) << refusing;
    }
}

TEST_F(ServedDemoSongs, ServesByteRangesOfMedia) {
    const std::string icon = *engine::readTextFile(database / "media/1003/icon.png");
    // Positions count from 0 and both ends are included, so 1-3 is three bytes. In a PNG file
    // these are the letters after the first signature byte.
    const auto answer = client().Get("/media/1003/icon.png", {{"Range", "bytes=1-3"}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 206);
    EXPECT_EQ(answer->body, "PNG");
    EXPECT_EQ(answer->get_header_value("Content-Range"), "bytes 1-3/" + std::to_string(icon.size()));
    // With no first position the number is a length counted from the end: the last 16 bytes.
    const auto tail = client().Get("/media/1003/icon.png", {{"Range", "bytes=-16"}});
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->status, 206);
    EXPECT_EQ(tail->body, icon.substr(icon.size() - 16));
}

TEST_F(ServedDemoSongs, RefusesALinkOutOfTheMediaFolder) {
    // The path asked for has no `..` in it and stays inside media by its spelling, so it can be
    // refused only by looking at where the link leads.
    std::filesystem::create_symlink(secretFile, database / "media/1001/secret.png");
    const auto answer = client().Get("/media/1001/secret.png");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 403);
    EXPECT_EQ(answer->body.find(SECRET), std::string::npos);
}

TEST_F(ServedDemoSongs, RefusesEveryWritingMethod) {
    httplib::Client c = client();
    // All four carry the right secret, so the 405 is about the method and not about permission.
    for (const auto& answer : {c.Put("/.json" + AUTH, "{}", "application/json"), c.Post("/EngGameData.json" + AUTH, "{}", "application/json"),
                               c.Patch("/.json" + AUTH, "{}", "application/json"), c.Delete("/.json" + AUTH)}) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 405);
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
        EXPECT_TRUE(answer->body.starts_with(R"({"error" : )")) << answer->body;
    }
}

// A page served from another port on the same network, as a phone opens the web build.
const std::string PAGE = "http://192.168.1.20:8000";

// Every value of one header of an answer, in order.
std::vector<std::string> valuesOf(const httplib::Response& answer, const std::string& header) {
    // A header may come on several lines, as Vary does here, and asking for its value would give
    // just one of them.
    std::vector<std::string> values;
    for (auto [at, end] = answer.headers.equal_range(header); at != end; ++at) values.push_back(at->second);
    return values;
}

TEST_F(ServedDemoSongs, APageOnAnyOriginReadsEveryAnswerItsEntityTagAndItsRange) {
    // The tag is fetched without an Origin and used with one below, so the 304 also shows that the
    // tag does not depend on the origin.
    const std::string tag = client().Get("/.json" + AUTH)->get_header_value("ETag");
    struct Read {
        const char* name;
        std::string path;
        httplib::Headers headers;
        int status;
    };
    // Success, 304, partial content and three kinds of refusal: the cross-origin headers must be
    // on them all, as a browser hides an answer without them from the page.
    const Read reads[] = {
        {"Catalogue", "/.json" + AUTH, {}, 200},   {"CatalogueNotModified", "/.json" + AUTH, {{"If-None-Match", tag}}, 304},
        {"Icon", "/media/1001/icon.png", {}, 200}, {"MusicRange", "/media/1006/music.ogg", {{"Range", "bytes=0-3"}}, 206},
        {"NoSecret", "/.json", {}, 401},           {"AbsentMedia", "/media/9999/icon.png", {}, 404},
        {"Written", "/.json" + AUTH, {}, 405},
    };
    for (const Read& read : reads) {
        SCOPED_TRACE(read.name);
        httplib::Headers headers = read.headers;
        headers.emplace("Origin", PAGE);
        // The one row expecting 405 is sent as DELETE, the others as GET.
        const auto answer = read.status == 405 ? client().Delete(read.path, headers) : client().Get(read.path, headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, read.status) << "a failure too reaches the page as what it is, not as a network error";
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "*");
        EXPECT_EQ(answer->get_header_value("Access-Control-Expose-Headers"), "ETag, Content-Range");
        EXPECT_FALSE(answer->has_header("Access-Control-Allow-Credentials")) << "the secret is in the address, never in a cookie";
        EXPECT_THAT(valuesOf(*answer, "Vary"), ::testing::Not(::testing::Contains("Origin")))
            << "under * every origin gets the same answer";
    }
}

TEST_F(ServedDemoSongs, APreflightAllowsConditionalAndPartialReadsOnly) {
    // The last path leads nowhere, yet its preflight is answered like the others. A browser sends
    // the preflight before the real request, and the 404 has to come from that one.
    for (const std::string& path : {"/.json" + AUTH, std::string("/media/1001/icon.png"), std::string("/not/routed")}) {
        SCOPED_TRACE(path);
        const auto answer = client().Options(
            path, {{"Origin", PAGE}, {"Access-Control-Request-Method", "GET"}, {"Access-Control-Request-Headers", "if-none-match"}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 204);
        EXPECT_TRUE(answer->body.empty());
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "*");
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Methods"), "GET, HEAD");
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Headers"), "If-None-Match, Range");
        EXPECT_EQ(answer->get_header_value("Access-Control-Max-Age"), "3600");
    }
}

TEST_F(ServedDemoSongs, ListedOriginsAloneReadAndEveryAnswerVariesByOrigin) {
    // A second server on the same database, beside the fixture's own, with a log of its own. The
    // second origin is given in capitals, while a browser sends it in small letters, and that form
    // must come back.
    const ServeProcess listed(database, secretFile, scratch.path / "listed.log",
                              {"--allow-origin", PAGE, "--allow-origin", "https://Quartet.Example"});
    ASSERT_GT(listed.port(), 0) << *engine::readTextFile(scratch.path / "listed.log");
    httplib::Client c("127.0.0.1", listed.port());
    for (const std::string& origin : {PAGE, std::string("https://quartet.example")}) {
        SCOPED_TRACE(origin);
        const auto answer = c.Get("/media/1001/icon.png", {{"Origin", origin}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), origin);
        // The icon is not sent compressed, so Origin is all that its answer depends on. The
        // catalogue further down lists Accept-Encoding as well.
        EXPECT_EQ(valuesOf(*answer, "Vary"), std::vector<std::string>{"Origin"});
        const auto preflight = c.Options("/.json" + AUTH, {{"Origin", origin}, {"Access-Control-Request-Method", "GET"}});
        ASSERT_TRUE(preflight);
        EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), origin);
    }
    // The first differs from the listed page by its port alone, 8001 for 8000. For the empty one
    // the GET goes out with no Origin header at all.
    for (const std::string& origin : {std::string("http://192.168.1.20:8001"), std::string("https://evil.example"), std::string()}) {
        SCOPED_TRACE(origin);
        const httplib::Headers headers = origin.empty() ? httplib::Headers{} : httplib::Headers{{"Origin", origin}};
        const auto answer = c.Get("/.json" + AUTH, headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200) << "a request outside a browser is answered as before";
        EXPECT_FALSE(answer->has_header("Access-Control-Allow-Origin")) << "so a browser keeps the answer from the page";
        EXPECT_EQ(valuesOf(*answer, "Vary"), (std::vector<std::string>{"Accept-Encoding", "Origin"}));
        const auto preflight = c.Options("/.json" + AUTH, {{"Origin", origin}, {"Access-Control-Request-Method", "GET"}});
        ASSERT_TRUE(preflight);
        EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Origin"));
    }
}

TEST_F(ServedDemoSongs, AnAllowedOriginThatIsNotAnOriginStopsServeWithTheReason) {
    const std::filesystem::path log = scratch.path / "refused.log";
    // The slash at the end turns the page's origin into an address with a path, which the option
    // does not take.
    const ServeProcess refused(database, secretFile, log, {"--allow-origin", PAGE + "/"});
    // It stopped before listening, so there is no port to report.
    EXPECT_EQ(refused.port(), 0);
    EXPECT_NE(
        engine::readTextFile(log)->find("quartet-songdb: --allow-origin: '" + PAGE + "/' is not an origin: write scheme://host[:port]"),
        std::string::npos)
        << *engine::readTextFile(log);
}

TEST_F(ServedDemoSongs, SigtermStopsItCleanlyAndTheLogNeverShowsTheSecret) {
    ASSERT_TRUE(client().Get("/.json" + AUTH));
    // Here the secret stands in the path as well as in the query. Cutting the query off the log
    // line is therefore not enough to keep it out.
    ASSERT_TRUE(client().Get("/" + SECRET + ".json" + AUTH));
    // The result is a wait status, not an exit code. WIFEXITED comes first because a process
    // killed by the signal has no exit code to look at.
    const int status = server->stopWith(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(server->remainingOutput(), "quartet-songdb: stopped\n");
    const std::string log = *engine::readTextFile(logFile);
    // The line ends the path before the query, so the log can be read without giving the secret
    // away.
    EXPECT_NE(log.find("GET /.json 200"), std::string::npos) << log;
    EXPECT_EQ(log.find(SECRET), std::string::npos) << log;
}

TEST_F(ServedDemoSongs, SigintStopsItToo) {
    const int status = server->stopWith(SIGINT);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A connection of the test's own, for what an HTTP client library would not send.
class RawConnection {
public:
    explicit RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        const sockaddr_in address = quartet::testing::loopbackAddress(port);
        // A constructor has no result to give back, so a failed connect is kept here and the
        // callers look at connected().
        connected_ = connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    // The object owns its descriptor. A copy would close the same number a second time, perhaps
    // when it already belongs to another connection, so copying is ruled out below.
    ~RawConnection() { close(socket_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    bool send(const std::string& text) const {
        // A server that has closed already would raise SIGPIPE and end the whole test program;
        // MSG_NOSIGNAL makes it an error instead. Sending just a part counts as failure.
        return ::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    /// What arrives until the server closes the connection or the wait runs out.
    std::string readUntilClosed(std::chrono::milliseconds wait) const {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        char buffer[65536];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{socket_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The rest of the wait can round down to 0 or fall below it, and poll waits without
            // end on a negative time, hence at least 1 ms. A time-out or an interrupted call goes
            // back to the loop's own check of the deadline.
            if (poll(&ready, 1, static_cast<int>(std::max<long>(left.count(), 1))) <= 0) continue;
            const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
            // 0 means the server closed, less than 0 an error such as a reset. What came before is
            // still returned in both cases.
            if (got <= 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

private:
    int socket_;
    bool connected_ = false;
};

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search goes on one character after each hit, so overlapping ones count too: "aa" is in
    // "aaa" twice.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The server as the faults are tried on it: time-outs short enough for a test, a small cap.
class GuardedServe : public ServedDemoSongs {
protected:
    std::vector<std::string> serveOptions() const override {
        // Times are in seconds. The tests rely on these numbers: 20 slow clients stay under the
        // cap of 40, and half a second is what an answer must beat to show it did not wait for
        // them.
        return {"--head-timeout", "0.5", "--idle-timeout", "0.5", "--write-timeout", "0.5", "--max-connections", "40"};
    }
    // A client that has sent part of a head and then waits.
    std::unique_ptr<RawConnection> slowClient() const {
        // EXPECT and not ASSERT, as the latter can be used only in functions that return nothing.
        // The head stops inside a header's value, so the blank line that would end it does not
        // come.
        auto c = std::make_unique<RawConnection>(server->port());
        EXPECT_TRUE(c->connected() && c->send("GET /.json" + AUTH + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
        return c;
    }
};

struct RangeCase {
    const char* name;
    std::string range;
    // The answer may differ from what the ranges ask for: 200 stands for the whole file in one
    // piece, 416 for a range beyond it.
    int status;
    std::vector<std::pair<std::size_t, std::size_t>> parts;  // first and last byte of each part sent
};

TEST_F(GuardedServe, MergesOverlappingRangesAndPastAFewSendsTheFileOnceWhole) {
    const std::string music = *engine::readTextFile(database / "media/1006/music.ogg");
    const std::size_t last = music.size() - 1;
    // One range and 999 more, each of them the whole file. Sent one by one they would come to a
    // thousand times its size.
    std::string thousand = "bytes=0-";
    for (int i = 1; i < 1000; ++i) thousand += ",0-";
    // Ten single bytes at 0, 100, 200 and so on up to 900. None touches another, so merging cannot
    // bring their number down.
    std::string apart = "bytes=0-0";
    for (int i = 1; i < 10; ++i) apart += "," + std::to_string(i * 100) + "-" + std::to_string(i * 100);
    // In the second row 0-9 and 10-19 touch and 15-29 overlaps, which makes 0-29. In the third the
    // last 100 bytes start at last - 99, within the range from last - 150, so that one range
    // covers both. Two parts apart stay two, while ten are too many and give the whole file. A
    // range that starts at the file's size begins one byte past its end.
    const RangeCase cases[] = {
        {"a thousand overlapping", thousand, 206, {{0, last}}},
        {"overlapping and touching", "bytes=10-19,0-9,15-29", 206, {{0, 29}}},
        {"suffix over the rest", "bytes=-100," + std::to_string(last - 150) + "-", 206, {{last - 150, last}}},
        {"two apart", "bytes=0-9,100-109", 206, {{0, 9}, {100, 109}}},
        {"ten apart", apart, 200, {{0, last}}},
        {"past the end", "bytes=" + std::to_string(music.size()) + "-", 416, {}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = client().Get("/media/1006/music.ogg", {{"Range", c.range}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        std::size_t sent = 0;
        for (const auto& [first, end] : c.parts) {
            // The second number is the last byte itself and not one past it, so 0-9 is 10 bytes
            // long.
            const std::string part = music.substr(first, end - first + 1);
            EXPECT_NE(answer->body.find(part), std::string::npos) << first << "-" << end;
            sent += part.size();
        }
        // The 512 leave room for the lines between parts or for the text of a refusal. For 416
        // nothing is added to sent, so the whole body must fit in them.
        EXPECT_LE(answer->body.size(), sent + 512) << "each byte at most once";
        if (c.parts.size() > 1) {
            EXPECT_TRUE(answer->get_header_value("Content-Type").starts_with("multipart/byteranges; boundary="));
        }
    }
}

TEST_F(GuardedServe, SlowHeadsDoNotShutOutOtherClientsAndEndIn408) {
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 20; ++i) slow.push_back(slowClient());
    std::thread trickling([&] {
        // One byte every 50 ms never finishes a head: the deadline counts from its first byte.
        const RawConnection trickle(server->port());
        std::string head = "GET /.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        // 20 bytes at 50 ms take about a second, twice the head time-out, and do not even finish
        // the first line. The loop ends early once the server has closed and sending fails.
        for (std::size_t i = 0; i < 20 && trickle.send(head.substr(i, 1)); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(trickle.readUntilClosed(std::chrono::seconds(2)).starts_with("HTTP/1.1 408 "));
    });
    // These requests run while the slow clients are still connected. 400 ms is less than the head
    // time-out of 500, so an answer that first had to wait for a slow client to be dropped would
    // come too late.
    for (int i = 0; i < 5; ++i) {
        const auto started = std::chrono::steady_clock::now();
        const auto answer = client().Get("/.json" + AUTH);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400)) << "answered beside the slow clients";
    }
    for (const auto& c : slow) EXPECT_TRUE(c->readUntilClosed(std::chrono::seconds(2)).starts_with("HTTP/1.1 408 Request Timeout\r\n"));
    // The thread uses this test's fixture and makes checks of its own, so it has to end before the
    // test does.
    trickling.join();
    // No request was read, so the log has dashes where the method and path would stand.
    EXPECT_NE(engine::readTextFile(logFile)->find("127.0.0.1 - - 408"), std::string::npos);
}

TEST_F(GuardedServe, ConnectionsPastTheCapAreAnswered503AtOnceAndTheCapFreesAgain) {
    std::vector<std::unique_ptr<RawConnection>> held;
    // Forty connections fill the cap exactly, so the next one is the first to go past it.
    for (int i = 0; i < 40; ++i) held.push_back(slowClient());
    // Gives the server time to accept them all, yet stays well under the half second after which
    // their slots would come free.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto refused = client().Get("/.json" + AUTH);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->get_header_value("Retry-After"), "1");
    for (const auto& c : held) EXPECT_TRUE(c->readUntilClosed(std::chrono::seconds(2)).starts_with("HTTP/1.1 408 "));
    // Closes the test's ends too before the cap is tried again.
    held.clear();
    int status = 0;
    // The server may count a slot as free a little after the client sees its connection close, so
    // the request is repeated, up to 100 times with 20 ms between. A failed request counts as 0
    // and is tried again.
    for (int i = 0; i < 100 && status != 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto answered = client().Get("/.json" + AUTH);
        status = answered ? answered->status : 0;
    }
    EXPECT_EQ(status, 200) << "the slots of the timed-out clients are free again";
}

// Time-outs far longer than the test may wait: only the stop itself can end the connections.
class PatientServe : public GuardedServe {
protected:
    std::vector<std::string> serveOptions() const override {
        // This list replaces the one of GuardedServe and does not add to it, so the cap of 40 is
        // not set here. slowClient is what this fixture takes over.
        return {"--head-timeout", "60", "--idle-timeout", "60", "--write-timeout", "60", "--body-timeout", "60"};
    }
};

TEST_F(PatientServe, SigtermEndsItAtOnceWhateverItsClientsDo) {
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 20; ++i) slow.push_back(slowClient());
    // A client that asks for music again and again and reads none of it.
    const RawConnection stalled(server->port());
    std::string requests;
    // None of the answers is read, so once the socket buffers are full the server cannot write on
    // and stays in the middle of sending.
    for (int i = 0; i < 50; ++i) requests += "GET /media/1006/music.ogg HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_TRUE(stalled.send(requests));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto started = std::chrono::steady_clock::now();
    // The exit status is known only when the process has ended, so the time measured covers the
    // whole stop: under 2 seconds, against time-outs of 60.
    const int status = server->stopWith(SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(GuardedServe, ARequestWithTooManyHeadersIsRefused431AndAHundredAreServed) {
    const auto headWith = [](int headers) {
        std::string head = "GET /.json" + AUTH + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        // Host is the first header, so the loop starts at 1, and Connection comes on top of the
        // number asked for. 99 therefore makes 100 headers, which are served, and 101 makes 102,
        // which are refused.
        for (int i = 1; i < headers; ++i) head += "X-Header-" + std::to_string(i) + ": v\r\n";
        // Asking for the close lets readUntilClosed return with the answer instead of waiting out
        // its 3 seconds.
        return head + "Connection: close\r\n\r\n";
    };
    for (const auto& [headers, status] : {std::pair{10000, "HTTP/1.1 431 "}, {101, "HTTP/1.1 431 "}, {99, "HTTP/1.1 200 "}}) {
        SCOPED_TRACE(headers);
        const RawConnection c(server->port());
        ASSERT_TRUE(c.send(headWith(headers)));
        EXPECT_TRUE(c.readUntilClosed(std::chrono::seconds(3)).starts_with(status));
    }
}

TEST_F(GuardedServe, AnswersRequestsSentBackToBackInOrder) {
    const RawConnection c(server->port());
    std::string requests;
    // All three go out in one send, before any answer is read. The last alone asks for the
    // connection to be closed, as closing earlier would lose the requests after it.
    for (int song = 0; song < 3; ++song)
        requests += "GET /EngGameData/" + std::to_string(song) + "/UID.json" + AUTH + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                    (song == 2 ? "Connection: close\r\n" : "") + "\r\n";
    ASSERT_TRUE(c.send(requests));
    const std::string answers = c.readUntilClosed(std::chrono::seconds(3));
    EXPECT_EQ(countOf(answers, "HTTP/1.1 200 OK\r\n"), 3u) << answers;
    const std::size_t first = answers.find("\"1001\""), second = answers.find("\"1002\""), third = answers.find("\"1003\"");
    // Checking the third is enough: npos is the largest value there is, so a missing first or
    // second would fail the comparisons below.
    ASSERT_NE(third, std::string::npos) << answers;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

// The song maker rebuilds while serving: the next requests get the new catalogue, on SIGHUP at
// once or within a moment by itself; a document that does not read leaves the old one served.
TEST_F(GuardedServe, ReadsTheFolderAgainWhenTheDocumentChangesOrOnSighup) {
    const auto firstSongName = [&] { return client().Get("/EngGameData/0/SongName.json" + AUTH)->body; };
    // Asks up to 300 times with 10 ms between, then returns a last reading, so a failure shows the
    // name that was really served. Names are compared with their quotes, as the answer is JSON.
    const auto eventually = [&](const std::string& name) {
        for (int i = 0; i < 300 && firstSongName() != name; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return firstSongName();
    };
    const auto renamed = [&](const std::string& name) {
        // Starts from the document as first built, not from the latest version, so each change
        // stands by itself.
        LEServerData catalogue = *LEServerData::Parse(document);
        catalogue.EngGameData[0].SongName = name;
        return engine::writeJson(catalogue);
    };
    ASSERT_EQ(firstSongName(), "\"Twinkle, Twinkle, Little Star\"");
    writeFile(database / DatabaseFolder::DOCUMENT_FILE, renamed("On a signal"));
    server->signal(SIGHUP);
    EXPECT_EQ(eventually("\"On a signal\""), "\"On a signal\"");
    // No signal follows this write, so the server has to notice the new document by itself.
    writeFile(database / DatabaseFolder::DOCUMENT_FILE, renamed("By itself"));
    EXPECT_EQ(eventually("\"By itself\""), "\"By itself\"");
    writeFile(database / DatabaseFolder::DOCUMENT_FILE, "{not json");
    server->signal(SIGHUP);
    // The warning says the reread happened; a loaded machine may take a while to get there.
    const auto warned = [&] {
        const auto log = engine::readTextFile(logFile);
        return log && log->find("warning: kept serving what was read before: ") != std::string::npos;
    };
    for (int i = 0; i < 300 && !warned(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(warned());
    // Asked only after the warning: before it, the old name could simply mean that the broken
    // document had not been looked at yet.
    EXPECT_EQ(firstSongName(), "\"By itself\"");
}

class ServedOverTls : public ServedDemoSongs {
protected:
    std::vector<std::string> serveOptions() const override {
        return {"--tls-cert", certificate.certificateFile(), "--tls-key", certificate.keyFile(), "--head-timeout", "0.5"};
    }
    // As a member it is made before SetUp runs, and SetUp is where serveOptions asks for its file
    // names.
    quartet::testing::SelfSignedCertificate certificate;
};

TEST_F(ServedOverTls, ServesHttpsBesideAClientThatNeverShakesHands) {
    // It connects and sends nothing, so its handshake does not begin. The server must not wait for
    // it before serving the client below.
    const RawConnection silent(server->port());
    httplib::SSLClient c("127.0.0.1", server->port());
    // A self-signed certificate is its own issuer, so naming it as the authority lets the client
    // verify the server.
    c.set_ca_cert_path(certificate.certificateFile().c_str());
    // The first round sends a Range header with nothing in it and still expects the whole document
    // with 200; the second asks for three bytes of the icon.
    for (const char* range : {"", "bytes=1-3"}) {
        const auto answer = c.Get(std::string(*range ? "/media/1003/icon.png" : "/.json" + AUTH), {{"Range", range}});
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, *range ? 206 : 200);
        EXPECT_EQ(answer->body, *range ? "PNG" : document);
    }
    EXPECT_EQ(silent.readUntilClosed(std::chrono::seconds(2)), "") << "closed after the head time-out, unanswered";
}

}  // namespace
