// The production path of the song database: the demo songs built, exported for nginx, and served
// by Debian's nginx on a loopback port with the exported server block; the game's online sim
// plays through it, and it answers as the song database's REST interface does.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/sim/OnlineSim.h"
#include "e2e/ProgramRun.h"
#include "engine/json/JsonReader.h"
#include "engine/storage/Files.h"
#include "support/FreePort.h"
#include "support/NginxProcess.h"
#include "support/Shell.h"
#include "tests/tools/songdb/SongdbFolders.h"
#include "tools/songdb/CatalogueBuilder.h"
#include "tools/songdb/NginxExport.h"
#include "tools/songdb/SongDatabaseServer.h"

using namespace quartet;
using quartet::testing::NginxProcess;
using quartet::testing::runShell;
using quartet::testing::runShellApart;
using quartet::testing::writeFile;

namespace {

const std::string SECRET = "Nx8Jy5Wv7Fm5Iu6Xe6Ua2Bz8Ve0Zw4Nq0Jj9Si7";
// Built from SECRET when the program starts, so it has to stay below it; the same holds for
// EXCHANGES further down.
const std::string AUTH = "?auth=" + SECRET;
// Written as a source file for the build and later expected back from the server byte for byte.
const std::string SETTINGS = R"({"Time":30,"URL":"https://example.test/share"})";

class NginxExport : public ::testing::Test {
protected:
    // Each step feeds the next: song sources, the built database, its nginx export, then the
    // server running on that export. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        // nginx runs as nobody when the tests run as root: everything it reads must be open to all.
        std::filesystem::permissions(scratch.path, std::filesystem::perms(0755));
        const std::filesystem::path songs = scratch.path / "songs";
        for (const auto& song : std::filesystem::directory_iterator(quartet::testing::DEMO_SONGS))
            quartet::testing::copyDemoSong(song.path().filename().string(), songs, song.path().filename().string());
        writeFile(songs / songdb::CatalogueBuilder::SETTINGS_SOURCE, SETTINGS);
        // The file ends in a newline while the requests send SECRET without one, so the newline
        // must not count as part of the secret.
        writeFile(secretFile, SECRET + "\n");
        const std::string songdb = QUARTET_SONGDB_PROGRAM;
        // The base URL contains the port, which is why the port is picked before anything is
        // built.
        const auto built = runShell(songdb + " build '" + songs.string() + "' --out '" + database.string() + "' --base-url " + url());
        ASSERT_EQ(built.status, 0) << built.out;
        const auto exported = runShell(songdb + " export '" + database.string() + "' --nginx '" + exportFolder.string() +
                                       "' --listen 127.0.0.1:" + std::to_string(port) + " --secret-file '" + secretFile.string() +
                                       "' --access-log '" + accessLog.string() + "'");
        ASSERT_EQ(exported.status, 0) << exported.out;
        // Read from the database folder, not from the export, so that the tests compare served
        // bytes with the source of the export.
        document = *engine::readTextFile(database / "database.json");
        nginx.emplace(scratch.path / "nginx", exportFolder / songdb::NginxExport::CONFIG_FILE, port);
        ASSERT_TRUE(nginx->started()) << nginx->errorLog();
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port);
        // Paths go out as the test spells them, without the client encoding them again.
        c.set_url_encode(false);
        return c;
    }

    // `quartet sim --online` against the nginx.
    OnlineSimReport simOnline() const {
        const std::filesystem::path config = scratch.path / "online.json";
        writeFile(config, R"({"songDatabase": {"url": ")" + url() + R"("}})");
        const auto played = runShellApart("QUARTET_DATA_DIR='" + (scratch.path / "data").string() + "' QUARTET_DATABASE_SECRET=" + SECRET +
                                          " " + QUARTET_PROGRAM + " --config '" + config.string() + "' sim --online --autoplay");
        EXPECT_EQ(played.status, 0) << played.err;
        const auto report = engine::readJson<OnlineSimReport>(played.out);
        EXPECT_TRUE(report.ok()) << played.out << played.err;
        return report.ok() ? *report : OnlineSimReport{};
    }

    // The paths below are initialised from scratch, so it comes first. As members are destroyed in
    // reverse order, nginx, the last one, stops before its folders are removed.
    quartet::testing::SongdbScratch scratch;
    const int port = quartet::testing::freeLoopbackPort();
    const std::filesystem::path database = scratch.path / "db";
    const std::filesystem::path exportFolder = scratch.path / "export";
    const std::filesystem::path secretFile = scratch.path / "secret";
    const std::filesystem::path accessLog = scratch.path / "nginx" / "quartet-access.log";
    std::string document;
    // Optional because it can start only once the export has written its configuration, and
    // because a test stops it early with reset() to read its logs.
    std::optional<NginxProcess> nginx;
};

TEST_F(NginxExport, TheOnlineSimListsEverySongAndPlaysTheFirstThroughIt) {
    const OnlineSimReport report = simOnline();
    EXPECT_TRUE(report.completed);
    EXPECT_EQ(report.stars, 3);
    // SetUp copies each folder of the demo songs, so this number has to follow when one is added
    // or removed.
    EXPECT_EQ(report.songs, 6);
    EXPECT_EQ(report.catalogue, "network");
    nginx.reset();
    const std::string log = *engine::readTextFile(accessLog);
    // The logged path ends right after /.json, although the document is asked for with a secret:
    // the query is not written to the log.
    for (const char* request :
         {"\"GET /.json HTTP/1.1\" 200", "\"GET /media/1006/icon.png HTTP/1.1\" 200", "\"GET /media/1001/music.ogg HTTP/1.1\" 200"})
        EXPECT_NE(log.find(request), std::string::npos) << request << " in\n" << log;
}

// Without a body the case checks status and headers alone; for a 404 the content type is not
// compared either.
struct Exchange {
    const char* name;
    std::string path;
    int status;
    std::optional<std::string> body;  // checked when given
    std::string contentType = "application/json";
};

// The wrong secrets have the right length, one character less and one more (39, 38 and 40), so
// neither a matching length nor a matching beginning may be enough.
const Exchange EXCHANGES[] = {
    {"NoSecret", "/.json", 401, songdb::SongDatabaseServer::PERMISSION_DENIED},
    {"WrongSecret", "/.json?auth=" + std::string(SECRET.size(), 'x'), 401, songdb::SongDatabaseServer::PERMISSION_DENIED},
    {"SecretCutShort", "/.json?auth=" + SECRET.substr(0, SECRET.size() - 1), 401, songdb::SongDatabaseServer::PERMISSION_DENIED},
    {"SecretTooLong", "/.json" + AUTH + "0", 401, songdb::SongDatabaseServer::PERMISSION_DENIED},
    {"SettingsWithoutSecret", "/settings/ServerData.json", 200, SETTINGS},
    {"IconWithoutSecret", "/media/1001/icon.png", 200, std::nullopt, "image/png"},
    {"MusicWithoutSecret", "/media/1006/music.ogg", 200, std::nullopt, "audio/ogg"},
    {"TheConfiguration", "/quartet.nginx.conf", 404, std::nullopt},
    {"TheDocumentAsAFile", "/catalogue/database.json", 404, std::nullopt},
    {"TheDocumentUpFromMedia", "/media/../catalogue/database.json", 404, std::nullopt},
    {"TheStoredGzip", "/catalogue/database.json.gz", 404, std::nullopt},
};

// Each case is a test of its own and so gets its own build, export and nginx through SetUp.
class NginxExportExchange : public NginxExport, public ::testing::WithParamInterface<Exchange> {};

TEST_P(NginxExportExchange, AnswersAsTheDatabaseDoes) {
    const Exchange& exchange = GetParam();
    const auto answer = client().Get(exchange.path);
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, exchange.status);
    if (exchange.body) {
        EXPECT_EQ(answer->body, *exchange.body);
    }
    if (answer->status != 404) {
        EXPECT_EQ(answer->get_header_value("Content-Type"), exchange.contentType);
    }
    // Checked for errors too: without this header a browser hides the answer, status included,
    // from a page of another origin.
    EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "*");
    if (answer->status == 200) {
        EXPECT_FALSE(answer->get_header_value("ETag").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NginxExportExchange, ::testing::ValuesIn(EXCHANGES),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(NginxExport, TheDocumentComesGzippedReadyMadeWithItsOwnTagAndAMatchingTagGetsNotModified) {
    httplib::Client raw = client();
    // Otherwise the client would unpack the body and the size check below would measure the
    // unpacked text.
    raw.set_decompress(false);
    const auto plain = raw.Get("/.json" + AUTH);
    const auto zipped = raw.Get("/.json" + AUTH, {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(plain && zipped);
    EXPECT_EQ(plain->status, 200);
    EXPECT_EQ(plain->body, document);
    EXPECT_EQ(zipped->get_header_value("Content-Encoding"), "gzip");
    EXPECT_LT(zipped->body.size(), document.size() / 2);
    // The two forms differ in their bytes, so a shared tag could let a cache confirm one form with
    // the other.
    EXPECT_NE(zipped->get_header_value("ETag"), plain->get_header_value("ETag"));
    const auto unpacked = client().Get("/.json" + AUTH, {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(unpacked->body, document);

    const auto again = client().Get("/.json" + AUTH, {{"If-None-Match", plain->get_header_value("ETag")}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
}

TEST_F(NginxExport, ServesRangesOfMediaAndAHeaderOfAThousandRangesGetsTheFileOnce) {
    const std::string icon = *engine::readTextFile(database / "media/1003/icon.png");
    const auto part = client().Get("/media/1003/icon.png", {{"Range", "bytes=1-3"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    // Both ends of a range are included, so 1-3 is three bytes. A PNG file starts with byte 0x89
    // followed by the letters PNG.
    EXPECT_EQ(part->body, "PNG");
    std::string thousand = "bytes=0-";
    // The first range and 999 more make a thousand, each covering the whole file. Answering them
    // one by one would send the icon a thousand times.
    for (int i = 1; i < 1000; ++i) thousand += ",0-";
    const auto whole = client().Get("/media/1003/icon.png", {{"Range", thousand}});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body.size(), icon.size());
}

TEST_F(NginxExport, AnswersTheWebBuildsPreflightAndRefusesWritingMethods) {
    // The preflight carries no secret and must be answered all the same.
    const auto preflight = client().Options(
        "/.json",
        {{"Origin", "http://127.0.0.1:9"}, {"Access-Control-Request-Method", "GET"}, {"Access-Control-Request-Headers", "if-none-match"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("GET"), std::string::npos);
    // The search is case-sensitive: the request asks in lower case, and the answer has to spell
    // the name this way.
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("If-None-Match"), std::string::npos);
    const auto got = client().Get("/.json" + AUTH);
    ASSERT_TRUE(got);
    // A page of another origin can read the ETag only if this header names it, and it needs the
    // tag to ask conditionally.
    EXPECT_NE(got->get_header_value("Access-Control-Expose-Headers").find("ETag"), std::string::npos);

    httplib::Client c = client();
    // The document requests carry the right secret, so the 405 is due to the method and not to a
    // missing permission.
    for (const auto& answer : {c.Put("/.json" + AUTH, "{}", "application/json"), c.Post("/media/1001/icon.png", "{}", "application/json"),
                               c.Delete("/.json" + AUTH)}) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 405);
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    }
}

TEST_F(NginxExport, FollowsNoLinkAndTheSecretIsInNoFileItWritesNorInAnyLog) {
    // Put into the served folder after the export, under a name that looks like an ordinary icon.
    std::filesystem::create_symlink(secretFile, exportFolder / "media/1001/secret.png");
    const auto linked = client().Get("/media/1001/secret.png");
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->status, 403);
    EXPECT_EQ(linked->body.find(SECRET), std::string::npos);
    // One granted and one refused request, so that both kinds have passed through the server
    // before its logs are searched.
    ASSERT_TRUE(client().Get("/.json" + AUTH));
    ASSERT_TRUE(client().Get("/.json?auth=wrong" + SECRET));

    for (const auto& entry : std::filesystem::recursive_directory_iterator(exportFolder)) {
        // is_regular_file follows links, so the planted link would count as a file and lead to the
        // secret itself.
        if (!entry.is_regular_file() || entry.is_symlink()) continue;
        EXPECT_EQ(engine::readTextFile(entry.path())->find(SECRET), std::string::npos) << entry.path();
    }
    nginx.reset();  // its logs are whole once it has stopped
    const std::string log = *engine::readTextFile(accessLog);
    // Shows that the requests were logged at all; in an empty log the two searches below would
    // prove nothing.
    EXPECT_NE(log.find("\"GET /.json HTTP/1.1\" 200"), std::string::npos) << log;
    EXPECT_EQ(log.find(SECRET), std::string::npos) << log;
    EXPECT_EQ(log.find("auth="), std::string::npos) << log;
    const std::string errors = *engine::readTextFile(scratch.path / "nginx" / "error.log");
    EXPECT_EQ(errors.find(SECRET), std::string::npos) << errors;
}

}  // namespace
