/*
 * Builds sounds sample by sample in memory, so the true time, pitch and number of the notes are
 * known, and holds the results of OnsetDetector and MusicAnalyser against them. A test lays notes,
 * clicks or noise onto a Sound, which adds them to what is already there. From there the samples
 * take one of two paths: analysed() feeds them straight to a detector in blocks, while clip()
 * turns them into a 16-bit clip for the analyser. The analyser tests also cover refusals and work
 * done in slices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/MusicAnalyser.h"
#include "engine/audio/OnsetDetector.h"

using namespace quartet::engine;

namespace {

constexpr int RATE = 48000;

// Sound made in the test: silence of a length, onto which notes and clicks are laid.
struct Sound {
    std::vector<float> samples;

    // The parentheses pick the constructor taking a count and a value: Sound(6) holds 288000
    // zeros. The length is fixed from here on, and whatever is laid past it is cut off.
    explicit Sound(double seconds) : samples(static_cast<std::size_t>(seconds * RATE), 0.0f) {}

    // A note of a few harmonics with a 4 ms attack, held for `held` seconds, then dampened.
    void note(double at, double pitch, double held, float level = 0.25f) {
        // Pitches are numbered in semitones with 69 at 440 Hz, twelve to a doubling: 60 gives
        // about 261.6 Hz, 72 twice that.
        const double hz = 440 * std::pow(2.0, (pitch - 69) / 12);
        const auto begin = static_cast<std::size_t>(at * RATE);
        for (std::size_t i = begin; i < samples.size(); ++i) {
            const double t = static_cast<double>(i - begin) / RATE;
            // Half a cosine wave lifts the level smoothly from 0 to 1 over 192 samples, passing
            // 0.5 at 2 ms, so a note begins without a step.
            const double attack = t < 0.004 ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / 0.004) : 1.0;
            // Two decays multiply: a slow one of 2 s throughout, and one of 50 ms that sets in
            // once the note is let go.
            const double decay = std::exp(-t / 2.0) * (t > held ? std::exp(-(t - held) / 0.05) : 1.0);
            // The decay never rises again, so the rest can be skipped. A note held 0.3 s ends here
            // about 0.74 s after its start, so its tail still sounds under a note laid 0.4 s
            // later.
            if (decay < 1e-4) break;
            double v = 0;
            for (int h = 1; h <= 6; ++h) v += std::sin(2 * std::numbers::pi * hz * h * t) / h;
            samples[i] += static_cast<float>(level * attack * decay * v);
        }
    }
    // A click: a pulse of a quarter of a millisecond, then two milliseconds of fading knock.
    void click(double at) {
        const auto begin = static_cast<std::size_t>(at * RATE);
        // 120 samples are 2.5 ms and the pulse takes the first 12 of them. The knock, a fading
        // 1500 Hz sine, runs from the first sample and so lies under the pulse too.
        for (std::size_t i = 0; i < 120 && begin + i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / RATE;
            const double pulse = i < 12 ? std::sin(std::numbers::pi * static_cast<double>(i) / 12) : 0.0;
            samples[begin + i] += static_cast<float>(0.8 * pulse + 0.3 * std::exp(-t / 0.002) * std::sin(2 * std::numbers::pi * 1500 * t));
        }
    }
    // White noise at a level, rising from nothing over the first `fadeIn` seconds.
    void noise(float level, double fadeIn) {
        // The fixed seed makes the noise the same in every run, so a test cannot pass or fail by
        // chance.
        std::uint32_t state = 12345;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            const double fade = std::min(1.0, static_cast<double>(i) / (fadeIn * RATE));
            // The top 24 bits of the state, divided by 2^23, give 0 to just under 2; taking 1 away
            // centres the noise on zero.
            samples[i] += static_cast<float>(level * fade * (static_cast<double>(state >> 8) / (1u << 23) - 1.0));
        }
    }

    // Each call runs a new detector over the unchanged samples, so it may be repeated, as the
    // noise test does for its failure message.
    MusicAnalysis analysed() const {
        OnsetDetector detector(RATE);
        // Fed as a player's decoder would: in blocks.
        for (std::size_t at = 0; at < samples.size(); at += 4096)
            detector.feed(std::span<const float>(samples).subspan(at, std::min<std::size_t>(4096, samples.size() - at)));
        return detector.finish();
    }
    AudioClipPtr clip() const {
        std::vector<std::int16_t> pcm(samples.size());
        // Notes laid over one another can pass full scale; without the clamp the rounded value
        // would not fit 16 bits.
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
        return std::make_shared<AudioClip>("made", RATE, 1, std::move(pcm));
    }
};

std::vector<double> timesOf(const MusicAnalysis& a) {
    std::vector<double> t;
    for (const Onset& o : a.onsets) t.push_back(o.seconds);
    return t;
}

}  // namespace

TEST(OnsetDetector, FindsEachStartWithinMilliseconds) {
    struct Case {
        const char* name;
        // Lays one sound of this kind at the given time; a chord lays three notes at the same
        // moment and must still count as one onset.
        std::function<void(Sound&, double)> lay;
        bool note;
    };
    const Case cases[] = {
        {"clicks", [](Sound& s, double at) { s.click(at); }, false},
        {"tones", [](Sound& s, double at) { s.note(at, 60 + static_cast<int>(at * 7) % 12, 0.3); }, true},
        {"chords", [](Sound& s, double at) { s.note(at, 60, 0.3), s.note(at, 64, 0.3), s.note(at, 67, 0.3); }, true},
    };
    for (const Case& c : cases) {
        Sound sound(6);
        std::vector<double> truth;
        // The step is worked out after the push, so the gaps run 0.5, 0.6, 0.4 and round again:
        // 0.5, 1.0, 1.6, 2.0, 2.5. Starts at uneven distances cannot be met by a detector that
        // merely keeps a steady pulse.
        for (double at = 0.5; at < 5.5; at += 0.4 + 0.1 * static_cast<double>(truth.size() % 3)) truth.push_back(at), c.lay(sound, at);
        const MusicAnalysis a = sound.analysed();
        // Must hold before the loop below, which reads the onsets by the index of the true times.
        ASSERT_EQ(a.onsets.size(), truth.size()) << c.name << testing::PrintToString(timesOf(a));
        for (std::size_t i = 0; i < truth.size(); ++i) {
            EXPECT_NEAR(a.onsets[i].seconds, truth[i], 0.008) << c.name << " onset " << i;
            EXPECT_EQ(a.onsets[i].isNote(), c.note)
                << c.name << " onset " << i << " tonality " << a.onsets[i].tonality << " persistence " << a.onsets[i].persistence;
        }
    }
}

TEST(OnsetDetector, TellsPitchVoicesAndRingOfEachNote) {
    Sound sound(6);
    sound.note(0.5, 60, 0.2);                                                      // short C4
    // Let go at 3.5 s, it falls below the cut-off at about 3.9 s, so the chord at 4.0 s starts
    // from silence.
    sound.note(1.5, 67, 2.0);                                                      // G4 held two seconds
    sound.note(4.0, 55, 0.2), sound.note(4.0, 64, 0.2), sound.note(4.0, 72, 0.2);  // a spread chord
    const MusicAnalysis a = sound.analysed();
    ASSERT_EQ(a.onsets.size(), 3u) << testing::PrintToString(timesOf(a));
    EXPECT_NEAR(a.onsets[0].pitch, 60, 0.5);
    EXPECT_EQ(a.onsets[0].voices, 1);
    EXPECT_LT(a.onsets[0].sustain, 0.5) << "a short note is not held";
    EXPECT_NEAR(a.onsets[1].pitch, 67, 0.5);
    EXPECT_GT(a.onsets[1].sustain, 1.5) << "the held note rings while it is held";
    EXPECT_NEAR(a.onsets[2].pitch, 72, 0.5) << "the highest note of the chord";
    EXPECT_GE(a.onsets[2].voices, 2);
}

TEST(OnsetDetector, FindsTheTempoAndBeatsOfAClickTrack) {
    struct Case {
        double bpm, expected;
    };
    // A pulse slower than the reported range is doubled; one faster is halved.
    for (const Case c : {Case{120, 120}, Case{93, 93}, Case{150, 150}, Case{60, 120}, Case{200, 100}}) {
        Sound sound(20);
        std::vector<double> clicks;
        // Clicks lie 60 / bpm seconds apart: 0.5 s at 120, 0.3 s at 200.
        for (double at = 0.5; at < 19.5; at += 60 / c.bpm) clicks.push_back(at), sound.click(at);
        const MusicAnalysis a = sound.analysed();
        EXPECT_NEAR(a.beatsPerMinute, c.expected, c.expected * 0.01) << c.bpm;
        // The beats fall on the clicks: on every click, or on every other one of a halved pulse.
        int onClick = 0;
        for (double beat : a.beats)
            for (double click : clicks) onClick += std::abs(beat - click) < 0.02 ? 1 : 0;
        // A halved pulse has a beat for half its clicks, so the share asked for shrinks with it:
        // at 200 there are 64 clicks, and 0.9 * 64 * 0.5 asks for 28 hits. A doubled pulse has
        // beats between the clicks as well, which are not counted, and min keeps its share at 1.
        EXPECT_GE(onClick, static_cast<int>(0.9 * static_cast<double>(clicks.size()) * std::min(1.0, c.expected / c.bpm))) << c.bpm;
    }
}

TEST(OnsetDetector, FindsNothingInSilenceOrSteadyNoise) {
    Sound silence(5);
    EXPECT_TRUE(silence.analysed().onsets.empty());
    Sound noise(8);
    // Fading in over half a second keeps the beginning of the noise from being a sudden rise,
    // which could pass for an onset.
    noise.noise(0.2f, 0.5);
    EXPECT_TRUE(noise.analysed().onsets.empty()) << testing::PrintToString(timesOf(noise.analysed()));
    // Notes in the same noise are found all the same.
    Sound notes(8);
    notes.noise(0.02f, 0.5);
    for (double at = 1; at < 7; at += 0.5) notes.note(at, 62, 0.2);
    // From 1 s to 6.5 s in half seconds makes twelve notes.
    EXPECT_EQ(notes.analysed().onsets.size(), 12u);
}

TEST(MusicAnalyser, RefusesSilenceAndSoundsWithoutOnsetsNamingTheClip) {
    const auto silent = MusicAnalyser::analyse(Sound(3).clip());
    ASSERT_FALSE(silent);
    EXPECT_NE(silent.error().message.find("'made' is silent"), std::string::npos) << silent.error().message;
    Sound hiss(3);
    hiss.noise(0.3f, 1.0);
    const auto noise = MusicAnalyser::analyse(hiss.clip());
    ASSERT_FALSE(noise);
    EXPECT_NE(noise.error().message.find("no note"), std::string::npos) << noise.error().message;
    // A clip without samples is refused on opening, before there is an analyser to advance.
    const auto empty = MusicAnalyser::open(std::make_shared<AudioClip>("empty", RATE, 1, std::vector<std::int16_t>{}));
    EXPECT_FALSE(empty);
}

TEST(MusicAnalyser, RefusesASongLongerThanTenMinutesBeforeAnyWork) {
    // A streamed clip that claims eleven minutes and would fail if it were ever opened.
    const auto longSong = std::make_shared<AudioClip>("long", RATE, 2, static_cast<std::size_t>(660.0 * RATE),
                                                      []() -> std::unique_ptr<AudioStream> { return nullptr; });
    const auto analyser = MusicAnalyser::open(longSong);
    ASSERT_FALSE(analyser);
    // 660 s are written as minutes and seconds, and the whole message is compared, limit included.
    EXPECT_EQ(analyser.error().message, "the music 'long' lasts 11:00; songs of at most 10:00 are charted");
}

TEST(MusicAnalyser, WorksInSlicesReportingProgress) {
    Sound sound(4);
    for (double at = 0.5; at < 3.5; at += 0.5) sound.note(at, 64, 0.2);
    auto analyser = MusicAnalyser::open(sound.clip());
    ASSERT_TRUE(analyser);
    double last = 0;
    int slices = 0;
    // Each call is given 12000 frames, a quarter of a second, and returns true while work remains.
    // The result is fetched with finish() after the loop has run out.
    while ((*analyser)->advance(RATE / 4)) {
        EXPECT_GE((*analyser)->progress(), last) << "progress never goes back";
        last = (*analyser)->progress();
        ++slices;
    }
    EXPECT_EQ((*analyser)->progress(), 1.0);
    EXPECT_EQ(slices, 16 + 1) << "four seconds in quarters, the end of the sound, its six onsets measured";
    const auto analysis = (*analyser)->finish();
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->onsets.size(), 6u);
    EXPECT_NEAR(analysis->seconds, 4.0, 1e-9);
}
