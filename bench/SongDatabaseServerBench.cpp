// `quartet-songdb serve` beside Debian's nginx serving the export of the same folder, in the same
// run, both on loopback: wrk keeps 64 connections busy for a few seconds per measure, on the whole
// catalogue document of 200 songs (gzip accepted, as the game asks), one song's icon and one
// song's music. Each reports both servers' requests per second and 99th-percentile latency, and
// serve's against nginx's: the goal is "rps_vs_nginx" >= 0.5 and "p99_vs_nginx" <= 3. nginx runs
// with as many worker processes as wrk has threads.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"
#include "tests/support/FreePort.h"
#include "tests/support/NginxProcess.h"
#include "tests/support/ServeProcess.h"
#include "tests/support/Shell.h"
#include "tools/songdb/NginxExport.h"
#include "tools/songdb/SongInfo.h"

namespace quartet {
namespace {

constexpr int SONGS = 200;
constexpr int CONNECTIONS = 64;
constexpr int WRK_THREADS = 4;
constexpr int SECONDS = 4;
constexpr const char* SECRET = "benchSecret0123456789abcdefghijklmnopqrs";

// 200 songs, each a demo song under a UID, name and place of its own.
void writeSongs(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> demos;
    for (const auto& entry : std::filesystem::directory_iterator(QUARTET_DEMO_SONGS_DIR)) demos.push_back(entry.path());
    std::sort(demos.begin(), demos.end());
    for (int i = 0; i < SONGS; ++i) {
        const std::string uid = std::to_string(100000 + i);
        std::filesystem::copy(demos[static_cast<std::size_t>(i) % demos.size()], folder / uid, std::filesystem::copy_options::recursive);
        const songdb::SongInfo info{uid, "Song " + uid, "Artist " + uid, "en", i % 2 == 0, i};
        (void)engine::replaceTextFile(folder / uid / "song.json", engine::writeJson(info));
    }
}

// The one folder built, served by quartet-songdb serve and exported to nginx, for every benchmark here.
class TwoServers {
public:
    TwoServers() {
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_ / "songs");
        std::filesystem::permissions(scratch_, std::filesystem::perms(0755));  // nginx may run as nobody
        writeSongs(scratch_ / "songs");
        const std::string songdb = QUARTET_SONGDB_PROGRAM;
        nginxPort_ = testing::freeLoopbackPort();
        (void)engine::replaceTextFile(scratch_ / "secret", SECRET);
        const auto built = testing::runShell(songdb + " build '" + (scratch_ / "songs").string() + "' --out '" +
                                             (scratch_ / "db").string() + "' --base-url http://127.0.0.1:" + std::to_string(nginxPort_));
        const auto exported = testing::runShell(songdb + " export '" + (scratch_ / "db").string() + "' --nginx '" +
                                                (scratch_ / "export").string() + "' --listen 127.0.0.1:" + std::to_string(nginxPort_) +
                                                " --secret-file '" + (scratch_ / "secret").string() + "' --access-log /dev/null");
        if (built.status != 0 || exported.status != 0) {
            failure_ = "build or export failed: " + built.out + exported.out;
            return;
        }
        serve_ = std::make_unique<testing::ServeProcess>(scratch_ / "db", scratch_ / "secret", "/dev/null");
        nginx_ = std::make_unique<testing::NginxProcess>(scratch_ / "nginx", scratch_ / "export" / songdb::NginxExport::CONFIG_FILE,
                                                         nginxPort_, WRK_THREADS);
        if (serve_->port() <= 0) failure_ = "quartet-songdb serve did not start";
        else if (!nginx_->started()) failure_ = "nginx did not start: " + nginx_->errorLog();
    }
    ~TwoServers() {
        serve_.reset();
        nginx_.reset();
        std::filesystem::remove_all(scratch_);
    }

    const std::string& failure() const { return failure_; }
    int servePort() const { return serve_->port(); }
    int nginxPort() const { return nginxPort_; }

private:
    std::filesystem::path scratch_ = std::filesystem::temp_directory_path() / ("quartet-serverbench-" + std::to_string(getpid()));
    std::string failure_;
    int nginxPort_ = 0;
    std::unique_ptr<testing::ServeProcess> serve_;
    std::unique_ptr<testing::NginxProcess> nginx_;
};

const TwoServers& servers() {
    static const TwoServers both;
    return both;
}

struct Load {
    double requestsPerSecond = 0;
    double p99Milliseconds = 0;
    std::string failure;  // empty when wrk ran and every answer was a success
};

double millisecondsOf(const std::string& number, const std::string& unit) {
    const double value = std::strtod(number.c_str(), nullptr);
    return unit == "us" ? value / 1000 : unit == "s" ? value * 1000 : value;
}

// wrk's own summary: "Requests/sec: N", the 99% line of its latency distribution, and no
// "Non-2xx or 3xx responses" line.
Load loadOf(int port, const std::string& path, const std::string& header) {
    const auto run = testing::runShell(fmt::format("wrk -t{} -c{} -d{}s --latency -H '{}' 'http://127.0.0.1:{}{}'", WRK_THREADS,
                                                   CONNECTIONS, SECONDS, header, port, path));
    Load load;
    std::smatch match;
    if (std::regex_search(run.out, match, std::regex(R"(Requests/sec:\s+([0-9.]+))"))) load.requestsPerSecond = std::stod(match[1].str());
    if (std::regex_search(run.out, match, std::regex(R"(\s99%\s+([0-9.]+)(us|ms|s))")))
        load.p99Milliseconds = millisecondsOf(match[1].str(), match[2].str());
    if (run.status != 0 || load.requestsPerSecond == 0 || run.out.find("Non-2xx") != std::string::npos) load.failure = "wrk: " + run.out;
    return load;
}

void measure(benchmark::State& state, const std::string& path, const std::string& header) {
    if (!servers().failure().empty()) return state.SkipWithError(servers().failure().c_str());
    if (testing::runShell("command -v wrk").status != 0) return state.SkipWithError("wrk is not installed (apt-get install wrk)");
    Load serve, nginx;
    for (auto _ : state) {
        serve = loadOf(servers().servePort(), path, header);
        nginx = loadOf(servers().nginxPort(), path, header);
    }
    if (!serve.failure.empty()) return state.SkipWithError(("serve: " + serve.failure).c_str());
    if (!nginx.failure.empty()) return state.SkipWithError(("nginx: " + nginx.failure).c_str());
    state.counters["serve_rps"] = serve.requestsPerSecond;
    state.counters["nginx_rps"] = nginx.requestsPerSecond;
    state.counters["rps_vs_nginx"] = serve.requestsPerSecond / nginx.requestsPerSecond;
    state.counters["serve_p99_ms"] = serve.p99Milliseconds;
    state.counters["nginx_p99_ms"] = nginx.p99Milliseconds;
    state.counters["p99_vs_nginx"] = serve.p99Milliseconds / nginx.p99Milliseconds;
}

void BM_SongDatabaseServers_WholeDocument(benchmark::State& state) {
    measure(state, std::string("/.json?auth=") + SECRET, "Accept-Encoding: gzip");
}
void BM_SongDatabaseServers_Icon(benchmark::State& state) { measure(state, "/media/100001/icon.png", "Accept: */*"); }
void BM_SongDatabaseServers_Music(benchmark::State& state) { measure(state, "/media/100001/music.ogg", "Accept: */*"); }

BENCHMARK(BM_SongDatabaseServers_WholeDocument)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SongDatabaseServers_Icon)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SongDatabaseServers_Music)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace quartet
