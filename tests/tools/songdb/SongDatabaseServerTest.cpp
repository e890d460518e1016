#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/Files.h"
#include "game/menu/LEServerData.h"
#include "support/ServeProcess.h"
#include "SongdbFolders.h"
#include "tools/songdb/CatalogueBuilder.h"
#include "tools/songdb/DatabaseFolder.h"
#include "tools/songdb/SongDatabaseServer.h"

using namespace quartet;
using namespace quartet::songdb;
using quartet::testing::ServeProcess;
using quartet::testing::SongdbScratch;
using quartet::testing::writeFile;

namespace {

const std::string SECRET = "q7Fz2LkP9xWm4Rt8Vb1Nc6Hd3Js5Ga0YeUo2Ii7";
const std::string SETTINGS = R"({"Time":30,"URL":"https://example.test/share"})";

// The demo songs built into a database folder and served from it, as a song maker would.
class ServedDemoSongs : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& song : std::filesystem::directory_iterator(quartet::testing::DEMO_SONGS))
            quartet::testing::copyDemoSong(song.path().filename().string(), scratch.path / "songs", song.path().filename().string());
        writeFile(scratch.path / "songs" / CatalogueBuilder::SETTINGS_SOURCE, SETTINGS);
        const auto built = CatalogueBuilder::build(scratch.path / "songs", database, "http://127.0.0.1");
        ASSERT_TRUE(built.ok() && built->problems.empty());
        writeFile(secretFile, SECRET + "\n");
        server.emplace(database, secretFile, logFile);
        ASSERT_GT(server->port(), 0) << *engine::readTextFile(logFile);
        document = *engine::readTextFile(database / DatabaseFolder::DOCUMENT_FILE);
    }

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", server->port());
        c.set_url_encode(false);  // paths go out exactly as written, `..` and escapes included
        return c;
    }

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
    std::string contentType = "application/json";
};

const std::string AUTH = "?auth=" + SECRET;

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
    if (answer->status == 200) {
        EXPECT_FALSE(answer->get_header_value("ETag").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ServedDemoSongsExchange, ::testing::ValuesIn(EXCHANGES),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ServedDemoSongs, AnswersTheWholeDocumentThatReadsAsTheCatalogue) {
    const auto answer = client().Get("/.json" + AUTH);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, document);
    const auto catalogue = LEServerData::Parse(answer->body);
    ASSERT_TRUE(catalogue.ok());
    EXPECT_EQ(catalogue->EngGameData.size(), 6u);
    EXPECT_EQ(catalogue->EngGameData[0].SongIconURL, "http://127.0.0.1/media/1001/icon.png");
}

TEST_F(ServedDemoSongs, MatchingEntityTagGetsNotModified) {
    for (const std::string& path : {"/.json" + AUTH, "/EngVariables.json" + AUTH, std::string("/media/1002/icon.png")}) {
        SCOPED_TRACE(path);
        const auto first = client().Get(path);
        ASSERT_TRUE(first);
        const std::string tag = first->get_header_value("ETag");
        ASSERT_FALSE(tag.empty());
        const auto again = client().Get(path, {{"If-None-Match", tag}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304);
        EXPECT_EQ(again->get_header_value("ETag"), tag);
        EXPECT_TRUE(again->body.empty());
        const auto changed = client().Get(path, {{"If-None-Match", "\"0000\""}});
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->status, 200);
        EXPECT_EQ(changed->body, first->body);
    }
}

TEST_F(ServedDemoSongs, CompressesForAClientThatAcceptsGzip) {
    httplib::Client c = client();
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
    const auto zipped = client().Get("/.json" + AUTH, {{"Accept-Encoding", "br;q=0, gzip;q=0.5"}});
    ASSERT_TRUE(plain && zipped);
    EXPECT_EQ(zipped->body, document);  // the client unpacks it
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
    const auto answer = client().Get("/media/1003/icon.png", {{"Range", "bytes=1-3"}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 206);
    EXPECT_EQ(answer->body, "PNG");
    EXPECT_EQ(answer->get_header_value("Content-Range"), "bytes 1-3/" + std::to_string(icon.size()));
    const auto tail = client().Get("/media/1003/icon.png", {{"Range", "bytes=-16"}});
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->status, 206);
    EXPECT_EQ(tail->body, icon.substr(icon.size() - 16));
}

TEST_F(ServedDemoSongs, RefusesALinkOutOfTheMediaFolder) {
    std::filesystem::create_symlink(secretFile, database / "media/1001/secret.png");
    const auto answer = client().Get("/media/1001/secret.png");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 403);
    EXPECT_EQ(answer->body.find(SECRET), std::string::npos);
}

TEST_F(ServedDemoSongs, RefusesEveryWritingMethod) {
    httplib::Client c = client();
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
    std::vector<std::string> values;
    for (auto [at, end] = answer.headers.equal_range(header); at != end; ++at) values.push_back(at->second);
    return values;
}

TEST_F(ServedDemoSongs, APageOnAnyOriginReadsEveryAnswerItsEntityTagAndItsRange) {
    const std::string tag = client().Get("/.json" + AUTH)->get_header_value("ETag");
    struct Read {
        const char* name;
        std::string path;
        httplib::Headers headers;
        int status;
    };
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
    const ServeProcess listed(database, secretFile, scratch.path / "listed.log",
                              {"--allow-origin", PAGE, "--allow-origin", "https://Quartet.Example"});
    ASSERT_GT(listed.port(), 0) << *engine::readTextFile(scratch.path / "listed.log");
    httplib::Client c("127.0.0.1", listed.port());
    for (const std::string& origin : {PAGE, std::string("https://quartet.example")}) {
        SCOPED_TRACE(origin);
        const auto answer = c.Get("/media/1001/icon.png", {{"Origin", origin}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), origin);
        EXPECT_EQ(valuesOf(*answer, "Vary"), std::vector<std::string>{"Origin"});
        const auto preflight = c.Options("/.json" + AUTH, {{"Origin", origin}, {"Access-Control-Request-Method", "GET"}});
        ASSERT_TRUE(preflight);
        EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), origin);
    }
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
    const ServeProcess refused(database, secretFile, log, {"--allow-origin", PAGE + "/"});
    EXPECT_EQ(refused.port(), 0);
    EXPECT_NE(
        engine::readTextFile(log)->find("quartet-songdb: --allow-origin: '" + PAGE + "/' is not an origin: write scheme://host[:port]"),
        std::string::npos)
        << *engine::readTextFile(log);
}

TEST_F(ServedDemoSongs, SigtermStopsItCleanlyAndTheLogNeverShowsTheSecret) {
    ASSERT_TRUE(client().Get("/.json" + AUTH));
    ASSERT_TRUE(client().Get("/" + SECRET + ".json" + AUTH));
    const int status = server->stopWith(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(server->remainingOutput(), "quartet-songdb: stopped\n");
    const std::string log = *engine::readTextFile(logFile);
    EXPECT_NE(log.find("GET /.json 200"), std::string::npos) << log;
    EXPECT_EQ(log.find(SECRET), std::string::npos) << log;
}

TEST_F(ServedDemoSongs, SigintStopsItToo) {
    const int status = server->stopWith(SIGINT);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
