/*
 * Builds a mono recording of each demo song with its true onsets and beats, and makes noisy and
 * drummed variants of such a recording. withNoise() and withPercussion() copy what clean()
 * returns, build a second track of the same length and add it through mixIn(). Levels are taken
 * between the first and the last onset only, so a recording needs at least one onset.
 */
#include "bench/onsets/DemoRecordings.h"

#include <algorithm>
#include <cmath>

#include "bench/onsets/DrumKit.h"
#include "engine/audio/OggVorbis.h"
#include "tools/demosongs/Songbook.h"

namespace quartet::bench {

namespace {

constexpr double SAME_ONSET = 0.001;  // notes struck together are one onset
constexpr float HEADROOM = 0.95f;     // a mix's loudest sample

// read() counts in frames, so the block holds 4096 times the channel count, and each frame becomes
// the mean of its channels. A clip that opens no stream gives an empty result.
std::vector<float> decodeMono(const engine::AudioClip& clip) {
    std::vector<float> mono;
    std::unique_ptr<engine::AudioStream> stream = clip.openStream();
    if (!stream) return mono;
    const auto channels = static_cast<std::size_t>(clip.channels());
    std::vector<float> block(4096 * channels);
    for (int got; (got = stream->read(block.data(), 4096)) > 0;)
        for (std::size_t f = 0; f < static_cast<std::size_t>(got); ++f) {
            float sum = 0;
            for (std::size_t c = 0; c < channels; ++c) sum += block[f * channels + c];
            mono.push_back(sum / static_cast<float>(channels));
        }
    return mono;
}

// Each note is compared with the last onset kept, so the notes must come in ascending order: 1.0,
// 1.0005 and 1.0012 s give 1.0 and 1.0012.
std::vector<double> distinctOnsets(const demosongs::Melody& melody) {
    std::vector<double> onsets;
    for (const demosongs::TimedNote& note : melody.allNotes())
        if (onsets.empty() || note.onset - onsets.back() > SAME_ONSET) onsets.push_back(note.onset);
    return onsets;
}

std::vector<double> writtenBeats(const demosongs::Melody& melody, double musicEnd) {
    std::vector<double> beats;
    for (int k = 0; melody.secondsAt(k) < musicEnd; ++k) beats.push_back(melody.secondsAt(k));
    return beats;
}

// Root mean square of the samples from the first onset to the last.
double levelOf(const DemoRecording& r) {
    const auto from = static_cast<std::size_t>(r.onsets.front() * r.sampleRate);
    const auto to = std::min(r.samples.size(), static_cast<std::size_t>(r.onsets.back() * r.sampleRate) + 1);
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(r.samples[i]) * r.samples[i];
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, to - from)));
}

// Borrows the recording's onsets and rate, so both tracks are measured over the same span.
double levelOf(const std::vector<float>& track, const DemoRecording& r) {
    DemoRecording shape = r;
    shape.samples = track;
    return levelOf(shape);
}

// The track must be at least as long as the recording. A mix that is too loud is scaled down as a
// whole, which keeps the balance between music and track: a peak of 1.9 halves everything.
void mixIn(DemoRecording& into, const std::vector<float>& track, double gain) {
    float peak = 0;
    for (std::size_t i = 0; i < into.samples.size(); ++i) {
        into.samples[i] += static_cast<float>(gain) * track[i];
        peak = std::max(peak, std::abs(into.samples[i]));
    }
    if (peak > HEADROOM)
        for (float& v : into.samples) v *= HEADROOM / peak;
}

}  // namespace

std::vector<DemoRecording> DemoRecordings::clean(std::string& failure) {
    std::vector<DemoRecording> songs;
    for (const demosongs::Melody& melody : demosongs::Songbook::all()) {
        const auto clip = engine::loadOggVorbisFile(std::filesystem::path(QUARTET_DEMO_SONGS_DIR) / melody.UID / "music.ogg");
        if (!clip) {
            failure = clip.error().message;
            return {};
        }
        DemoRecording r;
        r.UID = melody.UID;
        r.name = melody.songName;
        r.writtenBpm = melody.beatsPerMinute;
        r.sampleRate = (*clip)->frequency();
        r.samples = decodeMono(**clip);
        r.onsets = distinctOnsets(melody);
        r.beats = writtenBeats(melody, r.onsets.back());
        songs.push_back(std::move(r));
    }
    return songs;
}

DemoRecording DemoRecordings::withNoise(const DemoRecording& clean) {
    DemoRecording noisy = clean;
    std::vector<float> noise(clean.samples.size());
    // Seeding from the UID repeats the same noise on every run; std::stoul throws unless the UID
    // starts with a number.
    std::uint32_t state = 2024u + static_cast<std::uint32_t>(std::stoul(clean.UID));
    for (float& v : noise) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    // With levels of 0.2 for the music and 0.5 for the noise, the gain is 0.4 * 0.1 = 0.04, which
    // puts the noise at 0.02, 20 dB below.
    mixIn(noisy, noise, levelOf(clean) / levelOf(noise, clean) * std::pow(10.0, -NOISE_SNR_DB / 20));
    return noisy;
}

DemoRecording DemoRecordings::withPercussion(const DemoRecording& clean) {
    DemoRecording drummed = clean;
    std::vector<float> drums(clean.samples.size(), 0.0f);
    DrumKit kit(clean.sampleRate, 7u + static_cast<std::uint32_t>(std::stoul(clean.UID)));
    for (std::size_t k = 0; k < clean.beats.size(); ++k) {
        kit.hit(k % 2 == 0 ? DrumKit::Drum::Kick : DrumKit::Drum::Snare, clean.beats[k], 1.0f, drums);
        kit.hit(DrumKit::Drum::HiHat, clean.beats[k], 0.6f, drums);
        // The last beat has no next one to meet halfway, so half a beat at the written tempo is
        // used: 0.25 s at 120 bpm.
        const double half =
            k + 1 < clean.beats.size() ? (clean.beats[k] + clean.beats[k + 1]) / 2 : clean.beats[k] + 60 / clean.writtenBpm / 2;
        kit.hit(DrumKit::Drum::HiHat, half, 0.6f, drums);
    }
    mixIn(drummed, drums, levelOf(clean) / levelOf(drums, clean) * std::pow(10.0, DRUMS_DB / 20));
    return drummed;
}

}  // namespace quartet::bench
