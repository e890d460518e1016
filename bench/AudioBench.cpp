// The audio callback's cost per block (256 frames as the device is asked for, and 512 where it
// refuses those; stereo, 48 kHz) mixing a streamed Ogg Vorbis song and two interface sounds, against
// the same song held as samples, as a share of the block's own time, on average and for the slowest
// block in a thousand, at the song's own speed and at 70 % (a practice run: through the time
// stretch); and the peak resident memory of a 3-minute song played through the mixer
// headless from start to end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicClock.h"
#include "engine/audio/OggVorbis.h"
#include "engine/audio/OggVorbisEncoder.h"
#include "engine/audio/ToneGenerator.h"
#include "engine/core/Engine.h"

namespace {

using namespace quartet;

constexpr int DEVICE_RATE = 48000;
constexpr int BLOCK = 512;        // the simulated device of the song run
constexpr int SONG_RATE = 44100;  // songs come at CD rate, so the mixer resamples
constexpr double SONG_SECONDS = 180;
constexpr float SONG_QUALITY = 0.4f;  // about 128 kbit/s, a usual song download
constexpr double TWO_PI = 6.283185307179586;

// A song made by code and encoded a block at a time, never whole: plucked pentatonic notes over a
// bass line, with a little hiss, so that decoding costs what a real song costs.
const std::vector<unsigned char>& songBytes() {
    static const std::vector<unsigned char> bytes = [] {
        auto encoder = engine::OggVorbisEncoder::create(SONG_RATE, 2, SONG_QUALITY);
        if (!encoder) return std::vector<unsigned char>{};
        const double scale[] = {261.63, 293.66, 329.63, 392.0, 440.0, 523.25};
        constexpr double NOTE = 0.25;
        constexpr int CHUNK = 4096;
        std::vector<float> block(CHUNK * 2);
        std::uint32_t noise = 1;
        const auto total = static_cast<long>(SONG_SECONDS * SONG_RATE);
        for (long first = 0; first < total; first += CHUNK) {
            const long n = std::min<long>(CHUNK, total - first);
            for (long f = 0; f < n; ++f) {
                const double t = static_cast<double>(first + f) / SONG_RATE;
                const auto note = static_cast<long>(t / NOTE);
                const double pitch = scale[(note * 7 + note / 5) % 6];
                const double since = t - static_cast<double>(note) * NOTE;
                const double pluck = std::exp(-since * 9) * (std::sin(TWO_PI * pitch * t) + 0.3 * std::sin(TWO_PI * 2 * pitch * t));
                const double bass = 0.3 * std::sin(TWO_PI * (note / 8 % 2 ? 98.0 : 130.81) * t);
                noise = noise * 1664525u + 1013904223u;
                const double hiss = 0.01 * (static_cast<double>(noise >> 8) / (1u << 23) - 1.0);
                block[static_cast<std::size_t>(2 * f)] = static_cast<float>(0.35 * pluck + bass + hiss);
                block[static_cast<std::size_t>(2 * f + 1)] = static_cast<float>(0.25 * pluck + bass - hiss);
            }
            (*encoder)->write(std::span<const float>(block.data(), static_cast<std::size_t>(2 * n)));
        }
        return (*encoder)->finish();
    }();
    return bytes;
}

engine::AudioClipPtr streamedSong() {
    engine::Result<engine::AudioClipPtr> clip = engine::loadOggVorbis(songBytes(), "song");
    return clip.ok() ? *clip : nullptr;
}

// The same song decoded whole into samples: the baseline that costs no decoding while it plays.
engine::AudioClipPtr decodedSong(const engine::AudioClip& streamed) {
    std::vector<std::int16_t> samples;
    samples.reserve(streamed.frames() * 2);
    std::vector<float> chunk(4096 * 2);
    std::unique_ptr<engine::AudioStream> stream = streamed.openStream();
    for (int n; (n = stream->read(chunk.data(), 4096)) > 0;)
        for (std::size_t i = 0; i < static_cast<std::size_t>(n) * 2; ++i)
            samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(chunk[i], -1.0f, 1.0f) * 32767)));
    return std::make_shared<engine::AudioClip>("song", streamed.frequency(), 2, std::move(samples));
}

// Plays the whole song through the engine and its simulated device, with a click every second.
void playSongToTheEnd() {
    engine::Engine engine;
    headless::HeadlessDriver driver(engine);
    driver.setAudioDevice(BLOCK, 2);
    engine.scenes().registerScene("Song", [](engine::Scene&) {});
    driver.loadScene("Song");
    auto& song = engine.createObject("song").addComponent<engine::AudioSource>();
    auto& sound = engine.createObject("sound").addComponent<engine::AudioSource>();
    song.clip = streamedSong();
    sound.clip = engine::ToneGenerator::click();
    engine.musicClock().setSource(song);
    song.play();
    while (song.isPlaying()) {
        if (driver.framesRun() % 60 == 0) sound.play();
        driver.step();
    }
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// First argument 1: the song streamed from its Ogg Vorbis bytes; 0: the same song held as samples.
// Second argument: frames per block (256: 5.3 ms, 512: 10.7 ms). Third: the song's speed in percent.
void BM_AudioCallbackBlock(benchmark::State& state) {
    engine::Engine engine;
    engine::AudioMixer& mixer = engine.audio();
    mixer.setOutputFormat(DEVICE_RATE, 2);
    engine::AudioClipPtr song = streamedSong();
    if (!song) {
        state.SkipWithError("the song did not encode");
        return;
    }
    if (state.range(0) == 0) song = decodedSong(*song);
    const int music = mixer.createVoice();
    const int click = mixer.createVoice();
    const int tick = mixer.createVoice();
    // Looping keeps all three sounding for as long as the benchmark runs.
    mixer.play(music, song, true, 1);
    mixer.play(click, engine::ToneGenerator::click(), true, 1);
    mixer.play(tick, engine::ToneGenerator::tick(), true, 1);
    mixer.setSpeed(music, static_cast<float>(state.range(2)) / 100);
    const int frames = static_cast<int>(state.range(1));
    const double blockSeconds = static_cast<double>(frames) / DEVICE_RATE;
    std::vector<float> block(static_cast<std::size_t>(frames) * 2);
    // The slow blocks are those that decode the song's next window: the device must not wait for them.
    // The very slowest say more about the machine's other work than about the mixer.
    std::vector<double> took;
    took.reserve(1 << 20);
    const auto begun = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        mixer.mix(block.data(), frames);
        benchmark::DoNotOptimize(block.data());
        took.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    const double perBlock = seconds / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const auto slow = took.begin() + static_cast<std::ptrdiff_t>(took.size() * 999 / 1000);
    std::nth_element(took.begin(), slow, took.end());
    state.counters["us_per_block"] = perBlock * 1e6;
    state.counters["block_share_pct"] = 100 * perBlock / blockSeconds;
    state.counters["slow_block_share_pct"] = took.empty() ? 0 : 100 * *slow / blockSeconds;
}

// What starting a streamed song costs the main thread: a decoder of its own and its first window.
void BM_PlayStreamedSong(benchmark::State& state) {
    engine::Engine engine;
    engine::AudioMixer& mixer = engine.audio();
    const engine::AudioClipPtr song = streamedSong();
    if (!song) {
        state.SkipWithError("the song did not encode");
        return;
    }
    const int voice = mixer.createVoice();
    for (auto _ : state) mixer.play(voice, song, false, 1);
}

// A whole 3-minute song run in a child process of its own, so that its peak is not what earlier
// benchmarks of this process left behind. The child reports what it held when it began (what it
// shares with this process) and its peak; the difference is what the song run itself needs.
void BM_SongRunPeakMemory(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = songBytes();
    double figures[2] = {0, 0};  // resident at the start of the run, peak
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) {
            state.SkipWithError("no pipe to the song run");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            double report[2] = {residentMegabytes(), 0};
            playSongToTheEnd();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            report[1] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
            const bool sent = write(channel[1], report, sizeof report) == static_cast<ssize_t>(sizeof report);
            _exit(sent ? 0 : 1);
        }
        close(channel[1]);
        const bool received = child > 0 && read(channel[0], figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
        close(channel[0]);
        int status = 1;
        if (child > 0) waitpid(child, &status, 0);
        if (!received || status != 0) {
            state.SkipWithError("the song run did not finish");
            return;
        }
    }
    state.counters["song_MB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
    state.counters["as_samples_MB"] = SONG_SECONDS * SONG_RATE * 2 * sizeof(std::int16_t) / (1024.0 * 1024.0);
    state.counters["rss_at_start_MB"] = figures[0];
    state.counters["peak_rss_MB"] = figures[1];
    state.counters["run_growth_MB"] = figures[1] - figures[0];
}

}  // namespace

BENCHMARK(BM_AudioCallbackBlock)->ArgsProduct({{0, 1}, {256, 512}, {100, 70}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayStreamedSong)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SongRunPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
