// The onset detector against the demo songs' true onsets (every note they sound), beside Debian's
// aubioonset run on the same files in the same run: clean, with white noise 20 dB below the music,
// and with a drum kit as loud as the music mixed in (scored against the notes alone). Per song
// and in all: F-measure, precision and recall at +-50 ms and +-25 ms and the median timing error,
// of every onset found ("all_") and of the onsets a chart is made from ("notes_", drum hits
// thinned); aubio's default method ("hfc_") and its best method by F at 50 ms ("best_", named in
// the label). BM_OnsetTempo: the tempo found against the written one, every song and condition.
// BM_ChartMaking: seconds per minute of music for the whole chart (the Ogg file read, decoded,
// analysed, charted and written as JSON), beside aubioonset's default method on the same music;
// and how many of the demo charts' long tiles (written from held notes) the Medium charts made from
// the music have as long tiles too, within 50 ms.
// Goals: notes_F50 >= .97 clean, >= .95 noise, >= .85 percussion; median error <= 2 ms; every
// tempo within 2 %; <= 0.5 s per minute of music.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "bench/onsets/AubioOnset.h"
#include "bench/onsets/DemoRecordings.h"
#include "bench/onsets/OnsetScore.h"
#include "bench/onsets/WaveFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicAnalyser.h"
#include "engine/audio/OggVorbis.h"
#include "engine/json/JsonWriter.h"
#include "game/charting/SongCharter.h"
#include "tools/demosongs/ChartBuilder.h"
#include "tools/demosongs/Songbook.h"

namespace quartet::bench {
namespace {

constexpr double WIDE = 0.050, NARROW = 0.025;

enum class Condition { Clean, Noise, Percussion };
constexpr Condition CONDITIONS[] = {Condition::Clean, Condition::Noise, Condition::Percussion};
const char* nameOf(Condition c) { return c == Condition::Clean ? "Clean" : c == Condition::Noise ? "Noise" : "Percussion"; }

// What was found in one song of one condition.
struct SongResult {
    std::string name;
    double writtenBpm = 0, foundBpm = 0, aubioBpm = 0;
    std::vector<double> truth;
    std::vector<double> all;                           // every onset ours found
    std::vector<double> notes;                         // the ones a chart is made from
    std::map<std::string, std::vector<double>> aubio;  // by method
};

std::vector<double> timesOf(const std::vector<engine::Onset>& onsets, bool notesOnly) {
    std::vector<double> times;
    for (const engine::Onset& o : onsets)
        if (!notesOnly || o.isNote()) times.push_back(o.seconds);
    return times;
}

// Every condition's songs measured once, by ours and by every aubio method.
class Measurements {
public:
    Measurements() {
        std::vector<DemoRecording> songs = DemoRecordings::clean(failure_);
        if (!failure_.empty()) return;
        if (!AubioOnset::installed()) failure_ = "aubioonset is not installed (apt-get install aubio-tools)";
        std::filesystem::create_directories(scratch_);
        for (Condition c : CONDITIONS)
            for (const DemoRecording& clean : songs)
                measure(c, c == Condition::Clean   ? clean
                           : c == Condition::Noise ? DemoRecordings::withNoise(clean)
                                                   : DemoRecordings::withPercussion(clean));
    }
    ~Measurements() { std::filesystem::remove_all(scratch_); }

    const std::string& failure() const { return failure_; }
    const std::vector<SongResult>& of(Condition c) const { return results_.at(c); }

private:
    void measure(Condition c, const DemoRecording& song) {
        const std::vector<float> heard = WaveFile::quantised(song.samples);
        SongResult r;
        r.name = song.UID + " " + song.name;
        r.truth = song.onsets;
        r.writtenBpm = song.writtenBpm;
        auto clip = std::make_shared<engine::AudioClip>(song.name, song.sampleRate, 1, toInt16(heard));
        const auto analysis = engine::MusicAnalyser::analyse(clip);
        if (analysis)
            r.all = timesOf(analysis->onsets, false), r.notes = timesOf(analysis->onsets, true), r.foundBpm = analysis->beatsPerMinute;
        const std::filesystem::path wave = scratch_ / (song.UID + "-" + nameOf(c) + ".wav");
        WaveFile::write(wave, heard, song.sampleRate);
        if (failure_.empty())
            for (const std::string& method : AubioOnset::methods())
                if (auto found = AubioOnset::run(wave, method)) r.aubio[method] = *found;
        if (failure_.empty()) r.aubioBpm = AubioOnset::tempo(wave).value_or(0);
        results_[c].push_back(std::move(r));
    }

    static std::vector<std::int16_t> toInt16(const std::vector<float>& v) {
        std::vector<std::int16_t> out(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) out[i] = static_cast<std::int16_t>(std::lround(v[i] * 32767.0f));
        return out;
    }

    std::filesystem::path scratch_ = std::filesystem::temp_directory_path() / ("quartet-onsetbench-" + std::to_string(getpid()));
    std::string failure_;
    std::map<Condition, std::vector<SongResult>> results_;
};

const Measurements& measurements() {
    static const Measurements m;
    return m;
}

void report(benchmark::State& state, const std::string& prefix, const std::vector<SongResult>& songs,
            const std::function<const std::vector<double>*(const SongResult&)>& found) {
    OnsetScore wide, narrow;
    for (const SongResult& s : songs) {
        const std::vector<double>* f = found(s);
        if (!f) continue;
        wide.add(OnsetScore::of(*f, s.truth, WIDE));
        narrow.add(OnsetScore::of(*f, s.truth, NARROW));
    }
    state.counters[prefix + "F50"] = wide.fMeasure();
    state.counters[prefix + "P50"] = wide.precision();
    state.counters[prefix + "R50"] = wide.recall();
    state.counters[prefix + "F25"] = narrow.fMeasure();
    state.counters[prefix + "P25"] = narrow.precision();
    state.counters[prefix + "R25"] = narrow.recall();
    state.counters[prefix + "ms"] = wide.medianError() * 1000;
}

double fOf(const std::vector<SongResult>& songs, const std::string& method) {
    OnsetScore total;
    for (const SongResult& s : songs)
        if (auto it = s.aubio.find(method); it != s.aubio.end()) total.add(OnsetScore::of(it->second, s.truth, WIDE));
    return total.fMeasure();
}

void scoreSongs(benchmark::State& state, Condition c, const std::vector<SongResult>& songs) {
    for (auto _ : state) {}
    report(state, "all_", songs, [](const SongResult& s) { return &s.all; });
    report(state, "notes_", songs, [](const SongResult& s) { return &s.notes; });
    report(state, "hfc_", songs, [](const SongResult& s) {
        auto it = s.aubio.find("hfc");
        return it == s.aubio.end() ? nullptr : &it->second;
    });
    std::string best = "hfc";
    for (const std::string& method : AubioOnset::methods())
        if (fOf(songs, method) > fOf(songs, best)) best = method;
    report(state, "best_", songs, [&](const SongResult& s) {
        auto it = s.aubio.find(best);
        return it == s.aubio.end() ? nullptr : &it->second;
    });
    state.SetLabel(std::string(nameOf(c)) + ", aubio's best: " + best);
}

void BM_Onsets(benchmark::State& state, Condition c, int song) {
    const Measurements& m = measurements();
    if (!m.failure().empty()) return state.SkipWithError(m.failure().c_str());
    const std::vector<SongResult>& all = m.of(c);
    if (song < 0) return scoreSongs(state, c, all);
    scoreSongs(state, c, {all[static_cast<std::size_t>(song)]});
    state.SetLabel(all[static_cast<std::size_t>(song)].name);
}

void BM_OnsetTempo(benchmark::State& state) {
    const Measurements& m = measurements();
    if (!m.failure().empty()) return state.SkipWithError(m.failure().c_str());
    for (auto _ : state) {}
    int within = 0, aubioWithin = 0, runs = 0;
    double worst = 0;
    for (Condition c : CONDITIONS)
        for (const SongResult& s : m.of(c)) {
            const double error = std::abs(s.foundBpm / s.writtenBpm - 1);
            within += error <= 0.02 ? 1 : 0;
            aubioWithin += std::abs(s.aubioBpm / s.writtenBpm - 1) <= 0.02 ? 1 : 0;
            worst = std::max(worst, error);
            ++runs;
            const std::string key = std::string(nameOf(c)).substr(0, 1) + s.name.substr(0, 4);
            state.counters[key + "_bpm"] = s.foundBpm;
            state.counters[key + "_aubio_bpm"] = s.aubioBpm;
        }
    state.counters["within_2pct"] = within;
    state.counters["aubio_within_2pct"] = aubioWithin;
    state.counters["runs"] = runs;
    state.counters["worst_pct"] = worst * 100;
}
BENCHMARK(BM_OnsetTempo)->Iterations(1);

// The whole chart of every demo song, from its file, timed; and aubioonset on the same music.
void BM_ChartMaking(benchmark::State& state) {
    std::string failure;
    const std::vector<DemoRecording> songs = DemoRecordings::clean(failure);
    if (!failure.empty()) return state.SkipWithError(failure.c_str());
    double minutes = 0;
    for (const DemoRecording& s : songs) minutes += static_cast<double>(s.samples.size()) / s.sampleRate / 60;
    double ours = 0;
    std::vector<SongData> charts;
    for (auto _ : state) {
        charts.clear();
        const auto started = std::chrono::steady_clock::now();
        for (const DemoRecording& s : songs) {
            const auto clip = engine::loadOggVorbisFile(std::filesystem::path(QUARTET_DEMO_SONGS_DIR) / s.UID / "music.ogg");
            if (!clip) return state.SkipWithError(clip.error().message.c_str());
            const auto chart = SongCharter::chart(*clip, ChartLevel::Medium, s.name);
            if (!chart) return state.SkipWithError(chart.error().message.c_str());
            benchmark::DoNotOptimize(engine::writeJson(*chart));
            charts.push_back(*chart);
        }
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["ours_s_per_min"] = ours / minutes;
    int written = 0, found = 0;
    const std::vector<demosongs::Melody> melodies = demosongs::Songbook::all();
    for (std::size_t i = 0; i < charts.size() && i < melodies.size(); ++i) {
        const SongData demo = demosongs::ChartBuilder::build(melodies[i]).song;
        for (const TileData& held : demo.tileData) {
            if (held.tileCount < 2) continue;
            ++written;
            const double at = held.time / demo.speed;
            found += std::any_of(charts[i].tileData.begin(), charts[i].tileData.end(),
                                 [&](const TileData& t) { return t.tileCount >= 2 && std::abs(t.time / charts[i].speed - at) <= WIDE; });
        }
    }
    state.counters["long_tile_recall"] = written > 0 ? static_cast<double>(found) / written : 0;
    if (!AubioOnset::installed()) return;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("quartet-chartbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    double aubio = 0;
    for (const DemoRecording& s : songs) {
        const std::filesystem::path wave = scratch / (s.UID + ".wav");
        WaveFile::write(wave, s.samples, s.sampleRate);
        const auto started = std::chrono::steady_clock::now();
        (void)AubioOnset::run(wave, "hfc");
        aubio += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    std::filesystem::remove_all(scratch);
    state.counters["aubio_onsets_s_per_min"] = aubio / minutes;
    state.counters["minutes"] = minutes;
}
BENCHMARK(BM_ChartMaking)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registered = [] {
    for (Condition c : CONDITIONS) {
        benchmark::RegisterBenchmark((std::string("BM_Onsets/") + nameOf(c)).c_str(), BM_Onsets, c, -1)->Iterations(1);
        for (int song = 0; song < 6; ++song)
            benchmark::RegisterBenchmark((std::string("BM_Onsets/") + nameOf(c) + "/" + std::to_string(song + 1)).c_str(), BM_Onsets, c,
                                         song)
                ->Iterations(1);
    }
    return true;
}();

}  // namespace
}  // namespace quartet::bench
