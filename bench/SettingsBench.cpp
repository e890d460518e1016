// Settings store speed: a read must stay well under 1 us, a durable write under 1 ms. Each figure is
// also printed as a ratio (vs_baseline) against the bare operation underneath, timed in the same run:
// a plain hash-map lookup for reads, one 4 KiB write and fdatasync in the same folder for writes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace quartet::engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(fs::temp_directory_path() / ("quartet-bench-" + name + "-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

template <class Body>
double secondsPerCall(int calls, Body&& body) {
    const auto started = Clock::now();
    for (int i = 0; i < calls; ++i) body();
    return std::chrono::duration<double>(Clock::now() - started).count() / calls;
}

// Runs the benchmark loop and adds the ratio of its time per call to the baseline's.
template <class Body>
void measureAgainst(benchmark::State& state, double baselineSeconds, Body&& body) {
    const auto started = Clock::now();
    for (auto _ : state) body();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    state.counters["vs_baseline"] = seconds / static_cast<double>(state.iterations()) / baselineSeconds;
}

void BM_SettingsRead(benchmark::State& state) {
    TempFolder folder("read");
    Log log;
    log.setEnabled(false);
    auto store = SettingsStore::open(folder.path() / "settings.db", log);
    store.setInt("Gems", 150);

    std::unordered_map<std::string, int> plain = {{"Gems", 150}};
    const std::string key = "Gems";
    const double baseline = secondsPerCall(1'000'000, [&] { benchmark::DoNotOptimize(plain.find(key)->second); });
    measureAgainst(state, baseline, [&] { benchmark::DoNotOptimize(store.getInt("Gems")); });
}
BENCHMARK(BM_SettingsRead);

void BM_SettingsDurableWrite(benchmark::State& state) {
    TempFolder folder("write");
    Log log;
    log.setEnabled(false);
    auto store = SettingsStore::open(folder.path() / "settings.db", log);

    const int fd = ::open((folder.path() / "sync-baseline").c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot create the file for the sync baseline");
        return;
    }
    const std::string page(4096, 'p');
    const double baseline = secondsPerCall(100, [&] {
        benchmark::DoNotOptimize(pwrite(fd, page.data(), page.size(), 0));
        fdatasync(fd);
    });
    ::close(fd);

    int value = 0;
    measureAgainst(state, baseline, [&] { store.setInt("Gems", ++value); });
}
BENCHMARK(BM_SettingsDurableWrite)->UseRealTime();

}  // namespace
}  // namespace quartet::engine
