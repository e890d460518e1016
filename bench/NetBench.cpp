// The engine's HTTP client over loopback against a bare libcurl loop in the same run: 200 song
// icons fetched one after another (the goal: within 1.2× of bare, "vs_bare" ≤ 1.2), the longest
// frame while 200 icons download (bytes only, then decoded on the main thread as the game does)
// beside the longest quiet frame (the goal: "extra_ms" within 1 ms), and the whole catalogue of
// 200 songs, charts inside, fetched and parsed. The server is cpp-httplib on a free loopback
// port, serving the demo songs' icons and charts.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "game/menu/LEServerData.h"

namespace quartet {
namespace {

using Clock = std::chrono::steady_clock;
using engine::Engine;
using engine::HttpResult;
using engine::Task;

constexpr int SONGS = 200;
constexpr int DEMO_SONGS = 6;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string demoFile(const std::string& folder, int song, const char* extension) {
    const auto path = std::filesystem::path(QUARTET_CONTENT_DIR) / folder / (std::to_string(1001 + song % DEMO_SONGS) + extension);
    auto text = engine::readTextFile(path);
    return text ? *text : std::string();
}

// The catalogue of SONGS songs, every language listing them all, each carrying a demo chart.
std::string catalogueOf(const std::string& base) {
    LEServerData catalogue;
    for (int i = 0; i < SONGS; ++i) {
        const std::string uid = std::to_string(100000 + i);
        GameData song{base + "/media/icons/" + std::to_string(i) + ".png", "Song " + uid, base + "/media/" + uid + ".ogg",
                      "Artist " + uid, {"editor", demoFile("Chart", i, ".json")}, uid};
        for (auto* list : {&catalogue.EngGameData, &catalogue.KorGameData, &catalogue.JapGameData}) list->push_back(song);
    }
    return engine::writeJson(catalogue);
}

// The catalogue gzipped once, as a static host serves a compressed file. It goes out as bytes of
// no particular type, or cpp-httplib would compress it again for every request with brotli at
// full quality, which would time the server rather than the client.
std::string gzipped(const std::string& text) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Serves the icons and the catalogue until the benchmark ends.
class IconServer {
public:
    IconServer() {
        server_.set_tcp_nodelay(true);
        server_.set_keep_alive_max_count(100000);
        for (int i = 0; i < DEMO_SONGS; ++i) icons_.push_back(demoFile("Icon", i, ".png"));
        port_ = server_.bind_to_any_port("127.0.0.1");
        catalogue_ = catalogueOf(url(""));
        compressed_ = gzipped(catalogue_);
        server_.Get(R"(/media/icons/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_content(icons_[static_cast<std::size_t>(std::stoi(req.matches[1])) % icons_.size()], "image/png");
        });
        server_.Get("/.json", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(compressed_, "application/octet-stream");
        });
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~IconServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string icon(int i) const { return url("/media/icons/" + std::to_string(i) + ".png"); }
    std::size_t catalogueBytes() const { return catalogue_.size(); }

private:
    httplib::Server server_;
    std::vector<std::string> icons_;
    std::string catalogue_;
    std::string compressed_;
    int port_ = 0;
    std::thread thread_;
};

std::size_t collect(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// The baseline: one easy handle, its connection reused, the same requests one after another; 0 when one fails.
double bareSecondsFor200(const IconServer& server, CURL* easy) {
    const auto start = Clock::now();
    for (int i = 0; i < SONGS; ++i) {
        curl_easy_setopt(easy, CURLOPT_URL, server.icon(i).c_str());
        if (curl_easy_perform(easy) != CURLE_OK) return 0;
    }
    return secondsSince(start);
}

// Runs frames back to back until the task is done, as a game busy with nothing else would.
template <class T>
void awaitFrames(Engine& engine, const Task<T>& task) {
    while (!task.done()) engine.runFrame(1.0 / 60);
}

// The engine's client making the same requests; 0 when one fails.
double clientSecondsFor200(const IconServer& server, Engine& engine) {
    const auto start = Clock::now();
    for (int i = 0; i < SONGS; ++i) {
        const Task<HttpResult> task = engine.http().get(server.icon(i));
        awaitFrames(engine, task);
        if (!task.result().ok()) return 0;
    }
    return secondsSince(start);
}

void BM_Icons200Sequential(benchmark::State& state) {
    IconServer server;
    Engine engine;
    engine.log().setSink({});
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // as the client asks
    bareSecondsFor200(server, easy);
    clientSecondsFor200(server, engine);
    double bare = 0, client = 0;
    for (auto _ : state) {
        const double bareRun = bareSecondsFor200(server, easy), clientRun = clientSecondsFor200(server, engine);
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
    Clock::duration longest{};
    while (running()) {
        const auto start = Clock::now();
        engine.runFrame(1.0 / 60);
        longest = std::max(longest, Clock::now() - start);
    }
    return std::chrono::duration<double, std::milli>(longest).count();
}

// The longest frame while SONGS icons download one after another, each started in the frame the
// one before it came back in; fetch(url) starts one download.
template <class Fetch>
double longestFrameDownloadingMs(Engine& engine, const IconServer& server, Fetch fetch) {
    int downloads = 0;
    auto icon = fetch(server.icon(0));
    return longestFrameMs(engine, [&] {
        if (icon.done() && ++downloads < SONGS) icon = fetch(server.icon(downloads));
        return downloads < SONGS;
    });
}

// Argument 0: the icons' bytes only; 1: each icon decoded on the main thread as it arrives.
void BM_LongestFrameDuring200Downloads(benchmark::State& state) {
    IconServer server;
    Engine engine;
    engine.log().setSink({});
    double quiet = 0, loaded = 0;
    for (auto _ : state) {
        loaded = std::max(loaded, state.range(0) == 0
                                      ? longestFrameDownloadingMs(engine, server, [&](std::string url) { return engine.http().get(std::move(url)); })
                                      : longestFrameDownloadingMs(engine, server, [&](std::string url) { return engine.http().getImage(std::move(url)); }));
        int frames = 0;
        quiet = std::max(quiet, longestFrameMs(engine, [&] { return ++frames <= 2000; }));
    }
    state.counters["downloading_ms"] = loaded;
    state.counters["quiet_ms"] = quiet;
    state.counters["extra_ms"] = loaded - quiet;
}

void BM_Catalogue200FetchedAndParsed(benchmark::State& state) {
    IconServer server;
    Engine engine;
    engine.log().setSink({});
    double fetching = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto text = engine.http().getText(server.url("/.json"));
        awaitFrames(engine, text);
        fetching += secondsSince(start);
        if (!text.result()) state.SkipWithError(text.result().error().message.c_str());
        auto catalogue = LEServerData::Parse(*text.result());
        if (!catalogue || catalogue->EngGameData.size() != SONGS) state.SkipWithError("the catalogue did not parse");
        benchmark::DoNotOptimize(catalogue);
    }
    state.counters["fetch_ms"] = fetching / static_cast<double>(state.iterations()) * 1000;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(server.catalogueBytes()));
    state.counters["catalogue_kb"] = static_cast<double>(server.catalogueBytes()) / 1024;
}

}  // namespace

BENCHMARK(BM_Icons200Sequential)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LongestFrameDuring200Downloads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Catalogue200FetchedAndParsed)->Unit(benchmark::kMillisecond);

}  // namespace quartet
