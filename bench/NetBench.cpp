// The engine's HTTP client against a real `quartet-songdb serve` process over loopback, beside a
// bare libcurl loop in the same run: 200 song icons fetched one after another (the goal: within
// 1.2× of bare, "vs_bare" ≤ 1.2), the longest frame while 200 icons download (bytes only, then
// decoded on the main thread as the game does) beside the longest quiet frame (the goal:
// "extra_ms" within 1 ms), and the whole catalogue of 200 songs, charts inside, fetched and
// parsed. The served folder is built by `quartet-songdb build` from 200 copies of the demo songs,
// each under a UID of its own. Frames run back to back, each told the wall-clock time the one
// before it took, as the game's loop tells them; between frames the main thread yields the
// processor (the game's loop sleeps there), and the icons also run with it spinning instead.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "game/menu/LEServerData.h"
#include "tests/support/ServeProcess.h"
#include "tests/support/Shell.h"
#include "tools/songdb/DatabaseFolder.h"
#include "tools/songdb/SongInfo.h"

namespace quartet {
namespace {

using Clock = std::chrono::steady_clock;
using engine::Engine;
using engine::HttpResult;
using engine::Task;

constexpr int SONGS = 200;
constexpr int FIRST_UID = 100000;
constexpr const char* SECRET = "bench-secret-0123456789abcdef";
const char* const LANGUAGES[] = {"en", "ko", "ja"};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string uidOf(int song) { return std::to_string(FIRST_UID + song); }

// A song maker's folder of SONGS songs, each a demo song's chart, music and icon under its own
// UID, name and place, spread over the three languages.
void writeSongs(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> demos;
    for (const auto& entry : std::filesystem::directory_iterator(QUARTET_DEMO_SONGS_DIR)) demos.push_back(entry.path());
    std::sort(demos.begin(), demos.end());
    std::filesystem::create_directories(folder);
    for (int i = 0; i < SONGS; ++i) {
        const std::filesystem::path song = folder / uidOf(i);
        std::filesystem::copy(demos[static_cast<std::size_t>(i) % demos.size()], song, std::filesystem::copy_options::recursive);
        const songdb::SongInfo info{uidOf(i), "Song " + uidOf(i), "Artist " + uidOf(i), LANGUAGES[i % 3], i % 2 == 0, i};
        (void)engine::replaceTextFile(song / "song.json", engine::writeJson(info));
    }
}

// The database folder built from those songs and served by `quartet-songdb serve` until the
// benchmarks end; every benchmark shares it.
class ServedCatalogue {
public:
    ServedCatalogue() {
        std::filesystem::remove_all(scratch_);
        writeSongs(scratch_ / "songs");
        const auto built = testing::runShell(std::string(QUARTET_SONGDB_PROGRAM) + " build '" + (scratch_ / "songs").string() +
                                             "' --out '" + database().string() + "' --base-url http://127.0.0.1");
        buildOutput_ = built.out;
        if (built.status != 0) return;
        (void)engine::replaceTextFile(scratch_ / "secret", SECRET);
        server_ = std::make_unique<testing::ServeProcess>(database(), scratch_ / "secret", scratch_ / "access.log");
        const auto document = engine::readTextFile(database() / songdb::DatabaseFolder::DOCUMENT_FILE);
        if (document) catalogueBytes_ = document->size();
    }
    ~ServedCatalogue() {
        server_.reset();
        std::filesystem::remove_all(scratch_);
    }

    /// Empty when serving; else why not.
    std::string failure() const {
        if (!server_) return "quartet-songdb build failed: " + buildOutput_;
        return server_->port() > 0 ? std::string() : "quartet-songdb serve did not start";
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(server_->port()) + path; }
    std::string icon(int song) const { return url("/media/" + uidOf(song % SONGS) + "/icon.png"); }
    std::string catalogue() const { return url(std::string("/.json?auth=") + SECRET); }
    std::size_t catalogueBytes() const { return catalogueBytes_; }

private:
    std::filesystem::path database() const { return scratch_ / "db"; }

    std::filesystem::path scratch_ = std::filesystem::temp_directory_path() / ("quartet-netbench-" + std::to_string(getpid()));
    std::string buildOutput_;
    std::unique_ptr<testing::ServeProcess> server_;
    std::size_t catalogueBytes_ = 0;
};

const ServedCatalogue& served() {
    static const ServedCatalogue catalogue;
    return catalogue;
}

// How the main thread spends the moment between two frames.
enum class BetweenFrames {
    Spin,   // straight on to the next frame, holding the processor
    Yield,  // gives the processor to any thread waiting for it, as the game's loop does while it waits for its next frame
};

// Runs frames back to back, each told the wall-clock time since the one before it began.
class FrameLoop {
public:
    explicit FrameLoop(Engine& engine, BetweenFrames between = BetweenFrames::Yield) : engine_(engine), between_(between) {}
    void frame() {
        const auto now = Clock::now();
        engine_.runFrame(std::chrono::duration<double>(now - last_).count());
        last_ = now;
    }
    void pause() const {
        if (between_ == BetweenFrames::Yield) std::this_thread::yield();
    }
    template <class T>
    void await(const Task<T>& task) {
        while (!task.done()) {
            frame();
            pause();
        }
    }

private:
    Engine& engine_;
    BetweenFrames between_;
    Clock::time_point last_ = Clock::now();
};

std::size_t collect(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// The baseline: one easy handle, its connection reused, the same requests one after another; 0 when one fails.
double bareSecondsFor200(CURL* easy) {
    const auto start = Clock::now();
    for (int i = 0; i < SONGS; ++i) {
        curl_easy_setopt(easy, CURLOPT_URL, served().icon(i).c_str());
        if (curl_easy_perform(easy) != CURLE_OK) return 0;
    }
    return secondsSince(start);
}

// The icons one after another as the game fetches: each awaited in turn by one operation; the failures.
Task<int> fetchInTurn(Engine& engine) {
    int failures = 0;
    for (int i = 0; i < SONGS; ++i) {
        const HttpResult result = co_await engine.http().get(served().icon(i));
        failures += !result.ok();
    }
    co_return failures;
}

// The engine's client making the same requests; 0 when one fails.
double clientSecondsFor200(Engine& engine, BetweenFrames between) {
    FrameLoop frames(engine, between);
    const auto start = Clock::now();
    const Task<int> fetching = fetchInTurn(engine);
    frames.await(fetching);
    return fetching.result() == 0 ? secondsSince(start) : 0;
}

bool skippedWithoutServer(benchmark::State& state) {
    const std::string failure = served().failure();
    if (!failure.empty()) state.SkipWithError(failure.c_str());
    return !failure.empty();
}

void BM_Icons200Sequential(benchmark::State& state) {
    if (skippedWithoutServer(state)) return;
    Engine engine;
    engine.log().setSink({});
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // as the client asks
    bareSecondsFor200(easy);
    const auto between = static_cast<BetweenFrames>(state.range(0));
    clientSecondsFor200(engine, between);
    double bare = 0, client = 0;
    for (auto _ : state) {
        const double bareRun = bareSecondsFor200(easy), clientRun = clientSecondsFor200(engine, between);
        if (bareRun == 0 || clientRun == 0) state.SkipWithError("an icon download failed");
        bare += bareRun;
        client += clientRun;
    }
    curl_easy_cleanup(easy);
    const auto n = static_cast<double>(state.iterations());
    state.counters["client_ms"] = client / n * 1000;
    state.counters["bare_ms"] = bare / n * 1000;
    state.counters["vs_bare"] = bare > 0 ? client / bare : 0;
}

// The longest of frames run back to back while the condition holds, in milliseconds.
template <class Condition>
double longestFrameMs(Engine& engine, Condition running) {
    FrameLoop frames(engine);
    Clock::duration longest{};
    while (running()) {
        const auto start = Clock::now();
        frames.frame();
        longest = std::max(longest, Clock::now() - start);
        frames.pause();
    }
    return std::chrono::duration<double, std::milli>(longest).count();
}

// The longest frame while SONGS icons download one after another, each started in the frame the
// one before it came back in; fetch(url) starts one download.
template <class Fetch>
double longestFrameDownloadingMs(Engine& engine, Fetch fetch) {
    int downloads = 0;
    auto icon = fetch(served().icon(0));
    return longestFrameMs(engine, [&] {
        if (icon.done() && ++downloads < SONGS) icon = fetch(served().icon(downloads));
        return downloads < SONGS;
    });
}

// Argument 0: the icons' bytes only; 1: each icon decoded on the main thread as it arrives. The
// quiet frames run for as long as the downloads took, so both see the same share of the
// machine's other work.
void BM_LongestFrameDuring200Downloads(benchmark::State& state) {
    if (skippedWithoutServer(state)) return;
    Engine engine;
    engine.log().setSink({});
    double quiet = 0, loaded = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        loaded = std::max(loaded,
                          state.range(0) == 0
                              ? longestFrameDownloadingMs(engine, [&](std::string url) { return engine.http().get(std::move(url)); })
                              : longestFrameDownloadingMs(engine, [&](std::string url) { return engine.http().getImage(std::move(url)); }));
        const auto quietUntil = Clock::now() + (Clock::now() - start);
        quiet = std::max(quiet, longestFrameMs(engine, [&] { return Clock::now() < quietUntil; }));
    }
    state.counters["downloading_ms"] = loaded;
    state.counters["quiet_ms"] = quiet;
    state.counters["extra_ms"] = loaded - quiet;
}

std::size_t songCount(const LEServerData& catalogue) {
    return catalogue.EngGameData.size() + catalogue.KorGameData.size() + catalogue.JapGameData.size();
}

void BM_Catalogue200FetchedAndParsed(benchmark::State& state) {
    if (skippedWithoutServer(state)) return;
    Engine engine;
    engine.log().setSink({});
    FrameLoop frames(engine);
    double fetching = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto text = engine.http().getText(served().catalogue());
        frames.await(text);
        fetching += secondsSince(start);
        if (!text.result()) state.SkipWithError(text.result().error().message.c_str());
        auto catalogue = LEServerData::Parse(*text.result());
        if (!catalogue || songCount(*catalogue) != SONGS) state.SkipWithError("the catalogue did not parse");
        benchmark::DoNotOptimize(catalogue);
    }
    state.counters["fetch_ms"] = fetching / static_cast<double>(state.iterations()) * 1000;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(served().catalogueBytes()));
    state.counters["catalogue_kb"] = static_cast<double>(served().catalogueBytes()) / 1024;
}

}  // namespace

// Argument 0: the main thread spins from frame to frame; 1: it yields between frames.
BENCHMARK(BM_Icons200Sequential)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LongestFrameDuring200Downloads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Catalogue200FetchedAndParsed)->Unit(benchmark::kMillisecond);

}  // namespace quartet
