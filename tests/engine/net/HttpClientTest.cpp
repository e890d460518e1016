/*
 * Tests the engine's HTTP client against real servers on the loopback address. A request returns a
 * task at once; the transfer goes on away from the main thread, and its answer arrives while the
 * headless driver runs frames, so every wait here is a loop of frames with a time limit. Handlers
 * run on the server's threads and signal through atomic flags, which lets a test cancel a request
 * or end an engine at a known moment. Besides plain answers, the tests cover failures and their
 * causes, size caps, protocols, certificates, cancelling, connection reuse, secrets in messages
 * and progress reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture.h"
#include "tests/engine/audio/EncodedTone.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/net/SelfSignedCertificate.h"
#include "tools/demosongs/PngWriter.h"

using namespace quartet::engine;
using namespace std::chrono_literals;
using quartet::headless::HeadlessDriver;
using quartet::testing::LoopbackServer;
using quartet::testing::SelfSignedCertificate;

namespace {

using Clock = std::chrono::steady_clock;

// The longest a test waits for an answer; every time-out in these tests is far shorter.
constexpr auto PATIENCE = 5s;

// Awaits a download from a component: in a routine, or in an operation the component owns.
class Fetcher : public Component {
public:
    // Has to be set before an answer can arrive, since calling an empty std::function throws.
    std::function<void(const HttpResult&)> onAnswer;

    // The address is taken by value because the coroutine goes on after the caller's expression
    // has ended; a reference to a temporary string would dangle by then.
    Routine fetchInRoutine(std::string url) {
        const HttpResult result = co_await engine().http().get(std::move(url));
        onAnswer(result);
    }
    Task<void> fetch(std::string url) {
        const HttpResult result = co_await engine().http().get(std::move(url));
        onAnswer(result);
    }
};

struct HttpClientTest : ::testing::Test {
    // The flags come before the server so that they outlive it: a handler may still be reading
    // them while the server shuts down.
    std::atomic<bool> released{false};  // lets handlers that hold an answer back finish
    std::atomic<bool> arrived{false};   // a held-back request has reached the server
    std::atomic<bool> answered{false};  // the server has given a held-back answer
    LoopbackServer server;
    // After the server, so the client ends first and closes its kept-alive connections.
    Engine e;
    HeadlessDriver driver{e};

    void SetUp() override {
        // With the sink cleared and capturing on, tests can examine log lines through captured()
        // and contains().
        e.log().setSink({});
        e.log().startCapture();
        e.scenes().registerScene("Main", [](Scene&) {});
        driver.loadScene("Main");
    }
    // Lets handlers that are still holding back finish now, so that ending the server need not
    // wait until their own deadline.
    void TearDown() override { released = true; }

    // Runs frames, in real time, until the condition holds or the patience runs out.
    bool runUntil(const std::function<bool()>& condition) { return driver.runUntilInRealTime(condition, PATIENCE); }
    // An empty optional means that patience ran out, while a failed download is a value holding an
    // error. Tests that need to tell the two apart call this directly instead of fetch. The task
    // is taken by reference and stays with the caller, because dropping it would abandon the
    // request.
    template <class T>
    std::optional<T> await(const Task<T>& task) {
        if (!runUntil([&] { return task.done(); })) return std::nullopt;
        return task.result();
    }
    HttpResult fetch(const std::string& url, HttpOptions options = {}) {
        // A time-out turns into a default HttpResult, so a test that hangs fails in its
        // expectations.
        return await(e.http().get(url, std::move(options))).value_or(HttpResult{});
    }
    // A handler that answers only once the test releases it (or after the patience).
    void holdBack(const std::string& path) {
        server.routes().Get(path, [this](const httplib::Request&, httplib::Response& res) {
            arrived = true;
            // The deadline frees the server's thread even if a test fails before it sets the flag.
            const auto deadline = Clock::now() + PATIENCE;
            while (!released && Clock::now() < deadline) std::this_thread::sleep_for(2ms);
            res.set_content("too late", "text/plain");
            // Set only after the content, so a test that sees it knows the handler has done its
            // part.
            answered = true;
        });
    }
    // No line of the log, and no message given, holds any of the texts.
    void expectNowhere(const std::vector<std::string>& texts, const std::vector<std::string>& messages) {
        // Every text is searched for in each log line and each message. The texts must not be
        // empty, because an empty string is found everywhere.
        for (const auto& text : texts) {
            for (const auto& line : e.log().captured()) EXPECT_EQ(line.find(text), std::string::npos) << line;
            for (const auto& message : messages) EXPECT_EQ(message.find(text), std::string::npos) << message;
        }
    }
};

std::vector<unsigned char> picture() {
    // Three by two pixels of four bytes each make the 24 bytes, and 3x2 is the size the picture
    // test expects back.
    quartet::demosongs::RgbaImage image{3, 2, std::vector<std::uint8_t>(24, 200)};
    const auto encoded = quartet::demosongs::PngWriter::encode(image);
    return {encoded->begin(), encoded->end()};
}

std::string asString(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

// A loopback port that refuses connections: a server's, once it has stopped.
int closedPort() {
    LoopbackServer gone;
    gone.start();
    // Read before the server stops. Nothing listens on the port afterwards, unless another program
    // happens to take it.
    const int port = gone.port();
    gone.stop();
    return port;
}

// The process's peak resident memory, in kilobytes, since resetPeakMemory.
long peakMemoryKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}
// Writing 5 to this file makes Linux lower the high-water mark to the current use. Without that,
// the peak of an earlier test could hide any growth.
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

TEST_F(HttpClientTest, TextPictureAndSoundArriveDecoded) {
    // Half a second of sound in one channel at 22050 Hz; the sound case below expects the same two
    // figures back after decoding.
    const std::vector<unsigned char> ogg = quartet::testing::encodedTone(0.5, 22050, 1, 440, 0.3f);
    server.routes().Get("/notes.txt", [](const httplib::Request&, httplib::Response& res) { res.set_content("four lanes", "text/plain"); });
    server.routes().Get("/icon.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(asString(picture()), "image/png"); });
    server.routes().Get("/song.ogg", [&](const httplib::Request&, httplib::Response& res) { res.set_content(asString(ogg), "audio/ogg"); });
    server.routes().Get("/broken.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("not a picture", "image/png"); });
    server.start();

    // Each function reduces its download to a string: "no answer" after a time-out, a short
    // description if decoding worked, or the error's message. A mismatch then shows directly which
    // of the three happened. The first star opens the optional from await, the second the result
    // inside it.
    struct Case {
        const char* name;
        std::function<std::string()> fetchAndDescribe;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"text", [&] {
             auto text = await(e.http().getText(server.url("/notes.txt")));
             return !text ? "no answer" : *text ? **text : text->error().message;
         }, "four lanes"},
        {"picture", [&] {
             auto image = await(e.http().getImage(server.url("/icon.png")));
             return !image ? "no answer" : *image ? std::to_string((**image)->width()) + "x" + std::to_string((**image)->height()) : image->error().message;
         }, "3x2"},
        {"sound", [&] {
             auto clip = await(e.http().getAudio(server.url("/song.ogg")));
             return !clip ? "no answer" : *clip ? std::to_string((**clip)->frequency()) + " Hz, " + std::to_string((**clip)->channels()) + " channel" : clip->error().message;
         }, "22050 Hz, 1 channel"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fetchAndDescribe(), c.expected) << c.name;

    // Here the transfer succeeds and the decoding fails. The error must still name the address, as
    // the caller cannot otherwise tell which picture was bad.
    auto broken = await(e.http().getImage(server.url("/broken.png")));
    ASSERT_TRUE(broken);
    ASSERT_FALSE(*broken);
    EXPECT_NE(broken->error().message.find("/broken.png"), std::string::npos) << broken->error().message;
}

TEST_F(HttpClientTest, AnAnswerCarriesItsStatusTagAndTypeAndTheRequestNamesTheProgram) {
    std::string userAgent;
    server.routes().Get("/catalogue", [&](const httplib::Request& req, httplib::Response& res) {
        userAgent = req.get_header_value("User-Agent");
        res.set_header("ETag", "\"v7\"");
        // The tag is compared with its quotes, so the client has to pass it on exactly as it was
        // received.
        if (req.get_header_value("If-None-Match") == "\"v7\"") {
            res.status = 304;
            return;
        }
        res.set_content("{}", "application/json");
    });
    server.start();

    const HttpResult first = fetch(server.url("/catalogue"));
    EXPECT_EQ(first.outcome, HttpOutcome::Success);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.text(), "{}");
    EXPECT_EQ(first.etag, "\"v7\"");
    EXPECT_EQ(first.contentType, "application/json");
    // With a start position of 0, rfind can match only at the beginning, so this asks whether the
    // name starts with "quartet/".
    EXPECT_EQ(userAgent.rfind("quartet/", 0), 0u) << userAgent;

    HttpOptions conditional;
    // The tag goes back unchanged from the first answer, as a caller holding a copy would send it.
    // The 304 that follows has no body, so the caller must still have its own.
    conditional.ifNoneMatch = first.etag;
    const HttpResult again = fetch(server.url("/catalogue"), conditional);
    EXPECT_EQ(again.outcome, HttpOutcome::NotModified);
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    EXPECT_TRUE(e.log().captured().empty()) << "an answer, even 'not modified', is no failure";
}

TEST_F(HttpClientTest, ErrorStatusesComeWithTheirBodies) {
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such song", "text/plain");
    });
    server.routes().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("{\"error\" : \"database down\"}", "application/json");
    });
    server.start();

    // One error on the client's side and one on the server's. Both bodies must come through,
    // because that is where a server explains the refusal.
    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    for (const Case& c : {Case{"/missing", 404, "no such song"}, Case{"/broken", 500, "{\"error\" : \"database down\"}"}}) {
        const HttpResult result = fetch(server.url(c.path));
        EXPECT_EQ(result.outcome, HttpOutcome::HttpError) << c.path;
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.text(), c.body) << c.path;
        EXPECT_NE(result.message.find("HTTP " + std::to_string(c.status)), std::string::npos) << result.message;
        EXPECT_TRUE(e.log().contains(result.message)) << "each failure is logged";
    }
}

TEST_F(HttpClientTest, ARefusedConnectionIsAConnectionError) {
    // The port was open a moment ago and is closed now, so the connection is refused at once and
    // no time-out is involved.
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/.json";
    const HttpResult result = fetch(url);
    EXPECT_EQ(result.outcome, HttpOutcome::ConnectionError);
    EXPECT_EQ(result.failure, HttpFailure::CouldNotConnect);
    // No HTTP answer came, so there is no status to report.
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.message.find(url), std::string::npos) << result.message;
}

TEST_F(HttpClientTest, AServerThatStallsAfterItsHeadersEndsAsAStallWhileFramesRunOn) {
    server.routes().Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
        // The headers are sent before the provider runs, and the provider then produces nothing
        // until it is released. The client therefore has a connection and a status but no data,
        // which is a stall and not a failure to connect.
        res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink&) {
            const auto deadline = Clock::now() + PATIENCE;
            while (!released && Clock::now() < deadline) std::this_thread::sleep_for(2ms);
            return false;
        });
    });
    server.start();
    HttpOptions options;
    // One second of silence is far below PATIENCE, so the client must give up before the server's
    // handler does.
    options.stallSeconds = 1;
    const Task<HttpResult> task = e.http().get(server.url("/stall"), options);

    // Steps frames itself instead of calling runUntil, in order to time each one. Only
    // driver.step() lies between the two clock readings; the pause after it does not count.
    Clock::duration longestFrame{};
    const auto deadline = Clock::now() + PATIENCE;
    while (!task.done() && Clock::now() < deadline) {
        const auto begin = Clock::now();
        driver.step();
        longestFrame = std::max(longestFrame, Clock::now() - begin);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(task.done());
    EXPECT_EQ(task.result().outcome, HttpOutcome::ConnectionError);
    EXPECT_EQ(task.result().failure, HttpFailure::Stalled) << task.result().message;
    const double longestMs = std::chrono::duration<double, std::milli>(longestFrame).count();
    RecordProperty("longest_frame_ms", std::to_string(longestMs));
    // A frame blocked on this transfer would last up to the one-second stall limit, ten times what
    // is allowed here, while ordinary jitter stays well below it.
    EXPECT_LT(longestMs, 100.0) << "a frame waited on the network";
}

TEST_F(HttpClientTest, AnAnswerOverItsCapIsRefusedWithoutBeingBuffered) {
    // Static, and the chunk held by the handlers: the server's thread may still be writing an
    // answer the client refused after this test's body has returned.
    static constexpr std::size_t CAP = 1u << 20, SENT = 96u << 20, CHUNK = 64u << 10;
    const auto chunk = std::make_shared<const std::string>(CHUNK, 'x');
    server.routes().Get("/announced", [chunk](const httplib::Request&, httplib::Response& res) {
        // The length given here is announced in the headers, so the client can refuse before any
        // of the body arrives. The other route sends chunks without a total, so there the client
        // has to count what it receives and stop at the cap.
        res.set_content_provider(SENT, "application/octet-stream", [chunk](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // The last piece is cut to what remains, as the body must not exceed the announced
            // length.
            return sink.write(chunk->data(), std::min(CHUNK, SENT - offset));
        });
    });
    server.routes().Get("/unannounced", [chunk](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [chunk](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= SENT) {
                sink.done();
                return true;
            }
            return sink.write(chunk->data(), chunk->size());
        });
    });
    server.start();
    HttpOptions capped;
    capped.maxBytes = CAP;
    fetch(server.url("/nothing"));  // the client's thread and libraries are up before memory is measured

    for (const std::string path : {"/announced", "/unannounced"}) {
        // Reset for each route, so that the second is not judged against the peak of the first.
        resetPeakMemory();
        const long before = peakMemoryKb();
        const HttpResult result = fetch(server.url(path), capped);
        const long grownKb = peakMemoryKb() - before;
        EXPECT_EQ(result.outcome, HttpOutcome::Refused) << path;
        EXPECT_EQ(result.failure, HttpFailure::TooLarge) << path << ": " << result.message;
        EXPECT_TRUE(result.body.empty()) << path;
        // The limit is 1024 + 16384 = 17408 KB: the cap itself plus 16 MiB for other allocations.
        // Buffering the entire body would add about 98304 KB, so the two outcomes are far apart.
        EXPECT_LT(grownKb, static_cast<long>(CAP / 1024) + 16 * 1024) << path << ": the body was buffered";
    }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpokenAndNothingLocalIsRead) {
    const quartet::testing::ScratchFolder scratch{"local"};
    const auto local = scratch / "local.txt";
    std::ofstream(local) << "a local file the client must never read";
    // The first address is allowed and only its target is not, so the check has to apply again to
    // each redirect that is followed.
    server.routes().Get("/to-passwd", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    server.start();

    struct Case {
        const char* name;
        std::string url;
    };
    // The ftp address uses the port of the running server. Something is listening there, so a
    // refusal has to come from the protocol and not from a failed connection.
    const std::vector<Case> cases = {
        {"a file address", "file://" + local.string()},
        {"an ftp address", "ftp://127.0.0.1:" + std::to_string(server.port()) + "/songs"},
        {"a redirect to a file", server.url("/to-passwd")},
    };
    for (const auto& c : cases) {
        const HttpResult result = fetch(c.url);
        EXPECT_EQ(result.outcome, HttpOutcome::Refused) << c.name;
        EXPECT_EQ(result.failure, HttpFailure::ProtocolNotAllowed) << c.name << ": " << result.message;
        EXPECT_TRUE(result.body.empty()) << c.name;
        // The first text comes from the scratch file; the second begins the root entry of a Unix
        // password file, the target of the redirect. Neither may show up in the message, the body
        // or the log.
        expectNowhere({"must never read", "root:"}, {result.message, std::string(result.text())});
    }
}

TEST_F(HttpClientTest, ASelfSignedCertificateIsRefusedUntilItsAuthorityIsConfigured) {
    // A self-signed certificate is its own authority, so the same file serves as the server's
    // certificate and, further down, as the extra one the client accepts.
    SelfSignedCertificate certificate;
    LoopbackServer secure(certificate.certificateFile(), certificate.keyFile());
    secure.routes().Get("/.json", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    secure.start();

    const HttpResult untrusted = fetch(secure.url("/.json"));
    EXPECT_EQ(untrusted.outcome, HttpOutcome::ConnectionError);
    EXPECT_EQ(untrusted.failure, HttpFailure::Tls) << untrusted.message;

    HttpSettings settings;
    settings.extraCaFile = certificate.certificateFile();
    // The same address is fetched again with only the client replaced, so the different outcome is
    // due to the configured authority.
    e.setHttp(std::make_unique<HttpClient>(e.scheduler(), e.log(), settings));
    const HttpResult trusted = fetch(secure.url("/.json"));
    EXPECT_EQ(trusted.outcome, HttpOutcome::Success) << trusted.message;
    EXPECT_EQ(trusted.text(), "{}");
}

TEST_F(HttpClientTest, AwaitingComponentsResumeOnTheMainThread) {
    server.routes().Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    server.start();
    auto& fetcher = e.createObject("fetcher").addComponent<Fetcher>();
    std::vector<std::thread::id> threads;
    // Called once from the routine and once from the operation; each records the thread it resumed
    // on.
    fetcher.onAnswer = [&](const HttpResult& result) {
        EXPECT_EQ(result.text(), "pong");
        threads.push_back(std::this_thread::get_id());
    };
    fetcher.startRoutine(fetcher.fetchInRoutine(server.url("/ping")));
    // Kept in a variable until both answers are in, because dropping the task would abandon the
    // download.
    const Task<void> owned = fetcher.fetch(server.url("/ping"));
    ASSERT_TRUE(runUntil([&] { return threads.size() == 2; }));
    EXPECT_EQ(threads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
}

TEST_F(HttpClientTest, ACancelledRequestAndADestroyedOwnerReceiveNothing) {
    holdBack("/slow");
    server.start();
    // Two ways for a receiver to go away. Both wait until the request has reached the server, so
    // what is cancelled is a transfer under way and not one still queued.
    struct Case {
        const char* name;
        std::function<void(Fetcher&)> startThenCancel;
    };
    const std::vector<Case> cases = {
        {"a stopped routine", [&](Fetcher& f) {
             const RoutineHandle routine = f.startRoutine(f.fetchInRoutine(server.url("/slow")));
             runUntil([&] { return arrived.load(); });
             f.stopRoutine(routine);
         }},
        {"a destroyed owner", [&](Fetcher& f) {
             const Task<void> owned = f.fetch(server.url("/slow"));
             runUntil([&] { return arrived.load(); });
             e.destroy(f.gameObject());
         }},
    };
    for (const auto& c : cases) {
        // Reset before each case: with released still true from the one before, the handler would
        // answer at once and there would be nothing left to cancel.
        released = false;
        arrived = false;
        answered = false;
        bool received = false;
        auto& fetcher = e.createObject("fetcher").addComponent<Fetcher>();
        fetcher.onAnswer = [&received](const HttpResult&) { received = true; };
        c.startThenCancel(fetcher);
        EXPECT_TRUE(arrived) << c.name;
        // Checked while the server is still holding back its answer, so the count can drop to zero
        // only through cancelling, not because the transfer ended normally.
        EXPECT_TRUE(runUntil([&] { return e.http().inFlight() == 0; })) << c.name << ": the transfer was not cancelled";
        // Now the server may answer. The pause and the ten frames after it give a stray answer
        // time to arrive and be delivered, without which the final check would prove little.
        released = true;
        EXPECT_TRUE(runUntil([&] { return answered.load(); })) << c.name;
        std::this_thread::sleep_for(20ms);
        driver.run(10);
        EXPECT_FALSE(received) << c.name;
    }
}

TEST_F(HttpClientTest, AnEngineEndsWithoutWaitingForItsDownloads) {
    holdBack("/slow");
    server.start();
    {
        // A second engine in its own scope, whose end is what the test is about. The task is
        // declared after it and so goes first.
        Engine other;
        const Task<HttpResult> pending = other.http().get(server.url("/slow"));
        while (!arrived) std::this_thread::sleep_for(1ms);
    }
    // Nobody has released the handler, so it answers only when its five seconds are over. The flag
    // could be set here only if leaving the scope had taken that long.
    EXPECT_FALSE(answered) << "the engine waited for the server";
}

TEST_F(HttpClientTest, RequestsInARowReuseOneConnection) {
    server.routes().Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    server.start();
    int successes = 0;
    for (int i = 0; i < 50; ++i) successes += fetch(server.url("/ping")).ok();
    // Checked as well as the connection count, since fifty failures could also leave that count
    // low.
    EXPECT_EQ(successes, 50);
    EXPECT_EQ(server.connections(), 1u);
}

TEST_F(HttpClientTest, SecretsAppearInNoMessageAndNoLogLine) {
    const std::string secret = "Zq6Fj1Pd5Bh4Vg1Za9Ax1Ca4Nf2Qk2Rr6Zx7Bt1Hf";
    const std::string configured = "private-media-key";
    server.routes().Get("/.json", [](const httplib::Request&, httplib::Response& res) {
        res.status = 401;
        res.set_content("{\"error\" : \"Permission denied\"}", "application/json");
    });
    // The secret enters through the Location header here, so the address reached after a redirect
    // has to be cleaned as well as the one requested.
    server.routes().Get("/hop", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/.json?auth=" + secret); });
    server.start();
    HttpSettings settings;
    // This value stands in the path and not in an auth parameter, so the client can recognise it
    // only by being told.
    settings.secrets = {configured};
    e.setHttp(std::make_unique<HttpClient>(e.scheduler(), e.log(), settings));

    // Each address fails in its own way: a 401, a 401 after a redirect, a refused connection, a
    // protocol that is not allowed, and a path without a route. Every one of them builds a message
    // around the address.
    const std::vector<std::string> urls = {
        server.url("/.json?auth=" + secret),
        server.url("/hop?auth=" + secret + "&lang=en"),
        "http://127.0.0.1:" + std::to_string(closedPort()) + "/.json?auth=" + secret,
        "file:///songs/.json?auth=" + secret,
        server.url("/media/" + configured + "/icon.png"),
    };
    std::vector<std::string> messages;
    for (const auto& url : urls) messages.push_back(fetch(url).message);
    // A typed download reports through an error instead of an HttpResult, so its message is
    // checked too.
    auto image = await(e.http().getImage(server.url("/.json?auth=" + secret)));
    ASSERT_TRUE(image && !*image);
    messages.push_back(image->error().message);

    EXPECT_GE(e.log().captured().size(), urls.size()) << "every failure is logged";
    // Finding no secret would also be true of a message that left the address out, so the mark put
    // in its place is required as well.
    for (const auto& message : messages) EXPECT_NE(message.find("[redacted]"), std::string::npos) << message;
    expectNowhere({secret, configured}, messages);
}

namespace {

TEST_F(HttpClientTest, ProgressReachesTheMainThreadAsTheBodyArrivesAndNeverOnceNobodyWaits) {
    // 2 MiB, enough to arrive in many pieces instead of a single one.
    const std::string body(2 << 20, 'x');
    server.routes().Get("/big", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/octet-stream"); });
    server.start();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    bool elsewhere = false;
    HttpOptions options;
    options.progress = [&](std::size_t received, std::size_t expected) {
        // Once true it stays true, so one report from another thread is enough to fail the test.
        elsewhere |= std::this_thread::get_id() != mainThread;
        reports.emplace_back(received, expected);
    };
    const HttpResult result = fetch(server.url("/big"), options);
    ASSERT_TRUE(result.ok()) << result.message;
    ASSERT_FALSE(reports.empty());
    EXPECT_FALSE(elsewhere);
    // Pairs compare by their first member first, so this demands that the received count never
    // goes down.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    for (const auto& [received, expected] : reports) {
        EXPECT_LE(received, body.size());
        // The server announces the length of this body, so the total is known from the first
        // report on.
        EXPECT_EQ(expected, body.size());
    }

    reports.clear();
    e.http().get(server.url("/big"), options);  // dropped at once: nobody hears of it
    // Thirty frames, each with a pause of at least a millisecond, give reports from the dropped
    // request the chance to turn up.
    for (int frame = 0; frame < 30; ++frame) {
        driver.step();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(reports.empty());
}

}  // namespace
