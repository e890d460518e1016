#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/demosongs/PianoSynth.h"

using namespace quartet::demosongs;

namespace {

constexpr int RATE = PianoSynth::SAMPLE_RATE;

double rms(const std::vector<float>& s, double from, double to) {
    const auto a = static_cast<std::size_t>(from * RATE), b = static_cast<std::size_t>(to * RATE);
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

// The strength of one frequency in a stretch of sound (Goertzel's single-bin transform).
double strengthAt(const std::vector<float>& s, double hz, double from, double to) {
    const double w = 2 * std::numbers::pi * hz / RATE;
    double re = 0, im = 0;
    const auto a = static_cast<std::size_t>(from * RATE), b = static_cast<std::size_t>(to * RATE);
    for (std::size_t i = a; i < b; ++i) re += s[i] * std::cos(w * static_cast<double>(i)), im += s[i] * std::sin(w * static_cast<double>(i));
    return std::hypot(re, im) / static_cast<double>(b - a);
}

// A short phrase with a loud chord in it: the hardest case for the peak.
const std::vector<TimedNote> PHRASE = {
    {60, 0.0, 0.4, 1}, {64, 0.4, 0.4, 1}, {67, 0.8, 0.4, 1}, {72, 1.2, 1.2, 1},
    {48, 1.2, 1.2, 1}, {55, 1.2, 1.2, 1}, {64, 1.2, 1.2, 1}, {84, 2.4, 0.3, 1},
};

TEST(PianoSynth, PhraseStaysUnderFullScaleWithoutOffsetAndWithWidth) {
    const SampleBuffer sound = PianoSynth::render(PHRASE);
    EXPECT_EQ(sound.sampleRate, RATE);
    ASSERT_EQ(sound.left.size(), sound.right.size());
    EXPECT_NEAR(sound.seconds(), 2.7 + PianoSynth::TAIL_SECONDS, 1e-3);
    float peak = 0;
    double meanLeft = 0, meanRight = 0, difference = 0;
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        ASSERT_TRUE(std::isfinite(sound.left[i]) && std::isfinite(sound.right[i])) << "sample " << i;
        peak = std::max({peak, std::abs(sound.left[i]), std::abs(sound.right[i])});
        meanLeft += sound.left[i], meanRight += sound.right[i];
        difference += std::abs(sound.left[i] - sound.right[i]);
    }
    const auto n = static_cast<double>(sound.frames());
    EXPECT_LE(peak, 1.0f);
    EXPECT_NEAR(peak, PianoSynth::PEAK, 1e-4);
    EXPECT_LT(std::abs(meanLeft / n), 1e-3);
    EXPECT_LT(std::abs(meanRight / n), 1e-3);
    EXPECT_GT(rms(sound.left, 1.2, 1.6), 0.1);  // the chord is loud, not a whisper under one spike
    EXPECT_GT(difference / n, 1e-3);          // the two sides are not one mono signal
    EXPECT_LT(rms(sound.left, sound.seconds() - 0.05, sound.seconds()), 1e-3);  // the tail fades out
}

TEST(PianoSynth, NoteSoundsItsPitchAndDecaysFasterOnceReleased) {
    const SampleBuffer sound = PianoSynth::render({{69, 0.0, 2.0, 1}});  // A4 held two seconds
    const auto& s = sound.left;
    const double fundamental = strengthAt(s, 440, 0.05, 0.45);
    EXPECT_GT(fundamental, 20 * strengthAt(s, 466.2, 0.05, 0.45));  // not the semitone above
    EXPECT_GT(fundamental, 20 * strengthAt(s, 415.3, 0.05, 0.45));  // nor the one below
    EXPECT_GT(strengthAt(s, 880, 0.05, 0.45), 0.05 * fundamental);  // overtones give the colour
    // Held: the sound dies away slowly; released at 2 s: the dampers stop it within a second.
    const double early = rms(s, 0.02, 0.12), middle = rms(s, 0.9, 1.0), held = rms(s, 1.85, 1.95), released = rms(s, 2.85, 2.95);
    EXPECT_GT(early, 1.5 * middle);
    EXPECT_GT(middle, 1.2 * held);
    EXPECT_GT(held, 20 * released);
    // The attack is quick but not a click: full strength within 10 ms, silence at the very start.
    EXPECT_LT(std::abs(s[0]), 1e-3f);
    EXPECT_GT(rms(s, 0.005, 0.015), 0.5 * early);
}

}  // namespace
