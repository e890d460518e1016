// The work an own song's charting puts on one frame of the menu: every demo song's file charted as
// the My songs tab charts it, MySongs::FRAME_BUDGET_MS of slices a frame and the chart made in a
// frame of its own, each frame's work timed.
// Beside it, in the same run, the same file charted whole at once: the frames share that work out.
//   worst_frame_ms   the longest frame's charting (one slice measuring onsets, or the chart's making)
//   mean_frame_ms    the average frame's
//   whole_ms         the song charted in one go, per song on average
//   frames_per_min   frames a minute of music takes
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/audio/OggVorbis.h"
#include "engine/core/Engine.h"
#include "game/menu/MySongs.h"
#include "game/menu/OwnSongCharting.h"
#include "tools/demosongs/Songbook.h"

namespace quartet::bench {
namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

std::filesystem::path musicOf(const demosongs::Melody& melody) {
    return std::filesystem::path(QUARTET_DEMO_SONGS_DIR) / melody.UID / "music.ogg";
}

void BM_OwnSongChartingFrames(benchmark::State& state) {
    engine::Engine engine;
    engine.log().setSink({});
    double worst = 0, total = 0, whole = 0, seconds = 0;
    long frames = 0, songs = 0;
    for (auto _ : state) {
        for (const demosongs::Melody& melody : demosongs::Songbook::all()) {
            auto charting = OwnSongCharting::open(musicOf(melody), 64 << 20);
            if (!charting) {
                state.SkipWithError(charting.error().message.c_str());
                return;
            }
            for (bool charted = false; !charted;) {
                const Clock::time_point start = Clock::now();
                if ((*charting)->ready()) {
                    benchmark::DoNotOptimize((*charting)->finish());
                    charted = true;
                } else {
                    (*charting)->advanceFor(MySongs::FRAME_BUDGET_MS);
                }
                const double ms = millisecondsSince(start);
                worst = std::max(worst, ms);
                total += ms;
                ++frames;
            }
            auto again = OwnSongCharting::open(musicOf(melody), 64 << 20);
            const Clock::time_point start = Clock::now();
            while ((*again)->advance()) {}
            benchmark::DoNotOptimize((*again)->finish());
            whole += millisecondsSince(start);
            seconds += engine::loadOggVorbisFile(musicOf(melody)).value()->length();
            ++songs;
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = total / static_cast<double>(frames);
    state.counters["whole_ms"] = whole / static_cast<double>(songs);
    state.counters["frames_per_min"] = static_cast<double>(frames) / (seconds / 60);
}
BENCHMARK(BM_OwnSongChartingFrames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quartet::bench
