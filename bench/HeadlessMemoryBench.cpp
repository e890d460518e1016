// Memory of drawing without a screen. The program itself plays the first song headless with the
// autoplay player for half a minute and for three (a frame is 1/60 s of the game's time); its
// peak should stay the same however long it plays, as nothing of a frame is kept after it. And
// what the fonts hold once a menu's and a board's texts are set in Korean and Latin at every size
// they take, in a child process of its own so that nothing earlier benchmarks left is counted.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/sdl/TextRasterizer.h"
#include "engine/core/Log.h"

extern char** environ;

namespace {

using namespace quartet;

constexpr int FRAMES_PER_SECOND = 60;

void BM_HeadlessAutoplayPeakMemory(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("quartet-headless-" + std::to_string(getpid()));
    const std::string frames = std::to_string(state.range(0) * FRAMES_PER_SECOND);
    std::vector<std::string> words{QUARTET_PROGRAM, "--data-dir", data.string(), "play", "--headless", "--autoplay", "--frames", frames};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
    }
    std::filesystem::remove_all(data);
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A menu's and a board's texts: Korean titles and artists, Latin buttons and figures, an outlined
// score, each at every size between the smallest and the largest a layout fits them to.
void setMenuAndBoardTexts(sdl::TextRasterizer& text) {
    const std::vector<std::string> texts = {"반짝반짝 작은 별", "아이유 · 잔나비", "Song by 아이유", "PLAY", "Settings", "1,234,567", "Perfect"};
    for (int size = 12; size <= 120; size += 2)
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const bool bold = i % 2 == 1;
            text.measure(texts[i], size, bold);
            benchmark::DoNotOptimize(text.render(texts[i], size, bold, 0, sdl::LineAlign::Center, i == 5 ? 3 : 0));
        }
}

void BM_FontsHeldForKoreanMenuAndBoard(benchmark::State& state) {
    double held = 0;
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) {
            state.SkipWithError("no pipe to the child");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            engine::Log log;
            log.setSink({});
            const double before = residentMegabytes();
            sdl::TextRasterizer text(log);
            setMenuAndBoardTexts(text);
            const double report = residentMegabytes() - before;
            const bool sent = write(channel[1], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
            _exit(sent ? 0 : 1);
        }
        close(channel[1]);
        const bool received = child > 0 && read(channel[0], &held, sizeof held) == static_cast<ssize_t>(sizeof held);
        close(channel[0]);
        int status = 1;
        if (child > 0) waitpid(child, &status, 0);
        if (!received || status != 0) {
            state.SkipWithError("the child did not finish");
            return;
        }
    }
    state.counters["held_MB"] = held;
}

}  // namespace

BENCHMARK(BM_HeadlessAutoplayPeakMemory)->Arg(30)->Arg(180)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FontsHeldForKoreanMenuAndBoard)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
