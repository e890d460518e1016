/*
 * Runs a SiteServer on a thread of the test process and reads a small site from it over real HTTP.
 * SetUp writes the files, opens the server and starts the thread; TearDown stops the server and
 * joins the thread. The fixture's tests compare status, body and headers, two of them after
 * changing files on disk while the server runs. The last test needs no running server, as opening
 * alone must fail there.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "SongdbFolders.h"
#include "tools/songdb/SiteServer.h"

using namespace quartet;
using namespace quartet::songdb;
using quartet::testing::SongdbScratch;
using quartet::testing::writeFile;

namespace {

const std::string PAGE = "<!doctype html><title>quartet</title>";
// The length is given because the text holds zero bytes, at which a plain C string would end: 8
// bytes before the words and 13 in them make 21.
const std::string PROGRAM = std::string("\0asm\1\0\0\0program bytes", 21);
// Not gzip at all: the server sends a stored twin as it stands, so this text in a body shows which
// of the two files was sent.
const std::string PROGRAM_GZIPPED = "stands for the gzipped program";

// The game's site as the browser build writes it, served in this process.
class ServedSite : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(site);
        writeFile(site / "index.html", PAGE);
        writeFile(site / "quartet.wasm", PROGRAM);
        writeFile(site / "quartet.wasm.gz", PROGRAM_GZIPPED);
        writeFile(site / "quartet.js", "var Module;");
        // It lies one level above the site, just where the `..` paths of a later test point.
        writeFile(scratch.path / "secret.txt", "outside the site");
        log.setSink({});
        // Port 0 lets the system pick a free one; the real number is read from address() below.
        auto opened = SiteServer::open({site, "127.0.0.1", 0}, log);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        server = std::move(opened.value());
        // run() blocks until the server is stopped, so the flag turns true only after it has
        // returned.
        running = std::thread([this] {
            server->run();
            stopped = true;
        });
        port = std::stoi(server->address().substr(server->address().rfind(':') + 1));
    }
    // Stopping before the server listens does nothing, so it is asked until it has stopped.
    void TearDown() override {
        // When open failed, SetUp left before the thread began, and there is neither a thread nor
        // a server to stop.
        if (!running.joinable()) return;
        while (!stopped) {
            server->stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A std::thread destroyed while still joinable ends the whole program, and this one uses
        // members of the fixture.
        running.join();
    }

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port);
        c.set_url_encode(false);  // paths go out exactly as written, `..` included
        c.set_decompress(false);  // the test sees the bytes as sent
        return c;
    }

    // The order matters: site is built from scratch.path, and server, which is opened with log, is
    // declared after it and so is destroyed first.
    SongdbScratch scratch;
    std::filesystem::path site = scratch.path / "site";
    engine::Log log;
    std::unique_ptr<SiteServer> server;
    std::thread running;
    // Written by the server's thread and read by TearDown, hence atomic.
    std::atomic<bool> stopped{false};
    int port = 0;
};

}  // namespace

TEST_F(ServedSite, AnswersEachFileWithItsTypeAndGzipToClientsThatTakeIt) {
    struct Exchange {
        const char* name;
        std::string path;
        std::string acceptEncoding;
        int status;
        std::string body;
        std::string contentType;
        std::string contentEncoding;
    };
    // The twin goes out when there is one and the client takes gzip: index.html has no twin, `br`
    // alone does not name gzip, and `q=0` refuses it.
    const Exchange exchanges[] = {
        {"Page", "/", "gzip", 200, PAGE, "text/html; charset=utf-8", ""},
        {"PageByName", "/index.html", "", 200, PAGE, "text/html; charset=utf-8", ""},
        {"ProgramGzipped", "/quartet.wasm", "gzip, deflate, br", 200, PROGRAM_GZIPPED, "application/wasm", "gzip"},
        {"ProgramPlain", "/quartet.wasm", "br", 200, PROGRAM, "application/wasm", ""},
        {"ProgramGzipRefused", "/quartet.wasm", "gzip;q=0", 200, PROGRAM, "application/wasm", ""},
        {"Loader", "/quartet.js", "gzip", 200, "var Module;", "text/javascript", ""},
    };
    httplib::Client c = client();
    for (const Exchange& e : exchanges) {
        SCOPED_TRACE(e.name);
        httplib::Headers headers;
        if (!e.acceptEncoding.empty()) headers.emplace("Accept-Encoding", e.acceptEncoding);
        const auto answer = c.Get(e.path, headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, e.status);
        EXPECT_EQ(answer->body, e.body);
        EXPECT_EQ(answer->get_header_value("Content-Type"), e.contentType);
        EXPECT_EQ(answer->get_header_value("Content-Encoding"), e.contentEncoding);
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-cache") << "a new build shows at the next reload";
    }
}

TEST_F(ServedSite, RefusesWhatLeavesTheSiteAndAnswersNothingMissingOrWritten) {
    httplib::Client c = client();
    for (const std::string path : {"/../secret.txt", "/%2e%2e/secret.txt"}) {
        const auto answer = c.Get(path);
        ASSERT_TRUE(answer) << path;
        // Either status will do; what must not happen is the outside file's text showing up in the
        // body.
        EXPECT_TRUE(answer->status == 403 || answer->status == 404) << path << ": " << answer->status;
        EXPECT_EQ(answer->body.find("outside the site"), std::string::npos) << path;
    }
    EXPECT_EQ(c.Get("/quartet.data")->status, 404);
    EXPECT_EQ(c.Post("/index.html", "x", "text/plain")->status, 405);
}

TEST_F(ServedSite, AGzipTwinOlderThanItsFileIsNotSent) {
    struct Case {
        const char* name;
        std::chrono::seconds twinAge;  // how much older than the plain file the twin is
        std::string body;
        std::string contentEncoding;
    };
    // Equal times count as fresh, so a twin has to be strictly older to be passed over. The
    // negative age puts it 60 seconds ahead.
    const Case cases[] = {
        {"TwinOlder", std::chrono::seconds(60), PROGRAM, ""},
        {"TwinSameAge", std::chrono::seconds(0), PROGRAM_GZIPPED, "gzip"},
        {"TwinNewer", std::chrono::seconds(-60), PROGRAM_GZIPPED, "gzip"},
    };
    httplib::Client c = client();
    const auto plainTime = std::filesystem::last_write_time(site / "quartet.wasm");
    for (const Case& e : cases) {
        SCOPED_TRACE(e.name);
        // The twin's time moves while the server runs, so a comparison made once at opening would
        // fail these rows.
        std::filesystem::last_write_time(site / "quartet.wasm.gz", plainTime - e.twinAge);
        const auto answer = c.Get("/quartet.wasm", {{"Accept-Encoding", "gzip"}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, e.body);
        EXPECT_EQ(answer->get_header_value("Content-Encoding"), e.contentEncoding);
    }
}

TEST_F(ServedSite, AnUnchangedFileIsNotSentAgain) {
    httplib::Client c = client();
    const auto first = c.Get("/quartet.wasm");
    ASSERT_TRUE(first);
    const std::string tag = first->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    const auto again = c.Get("/quartet.wasm", {{"If-None-Match", tag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    // Text and length both change, from 21 to 28 bytes, so the old tag must stop matching even if
    // both writes get the same time stamp.
    writeFile(site / "quartet.wasm", PROGRAM + "rebuilt");
    EXPECT_EQ(c.Get("/quartet.wasm", {{"If-None-Match", tag}})->status, 200) << "a rebuilt file goes out again";
}

TEST(SiteServer, RefusesAFolderWithoutAPage) {
    SongdbScratch scratch;
    engine::Log log;
    log.setSink({});
    const auto opened = SiteServer::open({scratch.path, "127.0.0.1", 0}, log);
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.error().message.find("index.html"), std::string::npos) << opened.error().message;
}
