#include "engine/audio/ToneGenerator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/InterfaceSounds.h"
#include "engine/core/Engine.h"

namespace quartet::engine {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double END_FADE_SECONDS = 0.01;  // every sound closes on silence, so its end never clicks
constexpr double RING_OUT_DECAYS = 12;     // exp(-12) is below a 16-bit step of a full-scale note

// One overtone of a struck tone: its pitch as a multiple of the note's, its level and how fast it fades.
struct Partial {
    double ratio;
    double gain;
    double decaySeconds;
};

double attackAt(double t, double attackSeconds) { return t < attackSeconds ? 0.5 - 0.5 * std::cos(TWO_PI * 0.5 * t / attackSeconds) : 1; }

// A note whose pitch falls: the sine and exponential of every sample.
void glide(std::vector<float>& out, std::size_t first, std::size_t end, double pitch, double attackSeconds,
           std::initializer_list<Partial> partials, double startRatio, double glideSeconds) {
    double phase = 0;
    for (std::size_t i = first; i < end; ++i) {
        const double t = static_cast<double>(i - first) / ToneGenerator::FREQUENCY;
        const double falling = std::exp(-t / glideSeconds);
        phase += TWO_PI * pitch * (1 + (startRatio - 1) * falling) / ToneGenerator::FREQUENCY;
        double v = 0;
        for (const Partial& p : partials) v += p.gain * std::exp(-t / p.decaySeconds) * std::sin(phase * p.ratio);
        out[i] += static_cast<float>(v * attackAt(t, attackSeconds));
    }
}

// A note of steady pitch: each partial a phasor turned by a fixed step and faded by a fixed factor
// at every sample, the same wave as a sine and an exponential per sample at a fraction of the cost.
void ring(std::vector<float>& out, std::size_t first, std::size_t end, double pitch, double attackSeconds,
          std::initializer_list<Partial> partials) {
    struct Phasor {
        double re, im, turnRe, turnIm, level, fade;
    };
    std::vector<Phasor> phasors;
    for (const Partial& p : partials) {
        const double step = TWO_PI * pitch * p.ratio / ToneGenerator::FREQUENCY;
        const double fade = std::exp(-1.0 / (p.decaySeconds * ToneGenerator::FREQUENCY));
        phasors.push_back({std::cos(step), std::sin(step), std::cos(step), std::sin(step), p.gain, fade});
    }
    for (std::size_t i = first; i < end; ++i) {
        double v = 0;
        for (Phasor& z : phasors) {
            v += z.level * z.im;
            const double re = z.re * z.turnRe - z.im * z.turnIm;
            z.im = z.re * z.turnIm + z.im * z.turnRe;
            z.re = re;
            z.level *= z.fade;
        }
        out[i] += static_cast<float>(v * attackAt(static_cast<double>(i - first) / ToneGenerator::FREQUENCY, attackSeconds));
    }
}

// A struck note added into out: a raised-cosine attack, then each partial fading on its own; the
// pitch may fall from startRatio × pitch to pitch over glideSeconds, as a soft tap does.
void strike(std::vector<float>& out, double start, double pitch, double attackSeconds, std::initializer_list<Partial> partials,
            double startRatio = 1, double glideSeconds = 0) {
    const auto first = static_cast<std::size_t>(start * ToneGenerator::FREQUENCY);
    // A partial has fallen below a 16-bit step after about twelve of its decay times, so the
    // note ends there rather than running to the end of a long track.
    double longest = 0;
    for (const Partial& p : partials) longest = std::max(longest, p.decaySeconds);
    const auto audible = static_cast<std::size_t>((attackSeconds + RING_OUT_DECAYS * longest) * ToneGenerator::FREQUENCY);
    const std::size_t end = std::min(out.size(), first + audible);
    if (glideSeconds > 0 && startRatio != 1) glide(out, first, end, pitch, attackSeconds, partials, startRatio, glideSeconds);
    else ring(out, first, end, pitch, attackSeconds, partials);
}

// Scales the sound to its peak level, fades its last moments out and makes a clip of it.
AudioClipPtr finish(std::vector<float> wave, double peak, std::string name) {
    float loudest = 0;
    for (float v : wave) loudest = std::max(loudest, std::abs(v));
    const double gain = loudest > 0 ? peak / loudest : 0;
    const auto fade = static_cast<std::size_t>(END_FADE_SECONDS * ToneGenerator::FREQUENCY);
    std::vector<std::int16_t> samples(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const std::size_t left = wave.size() - i;
        const double closing = left < fade ? static_cast<double>(left - 1) / static_cast<double>(fade) : 1;
        samples[i] = static_cast<std::int16_t>(std::lround(wave[i] * gain * closing * 32767));
    }
    return std::make_shared<AudioClip>(std::move(name), ToneGenerator::FREQUENCY, 1, std::move(samples));
}

std::vector<float> silence(double seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * ToneGenerator::FREQUENCY)); }

}  // namespace

// A clip never changes, so every caller of one engine may share it.
AudioClipPtr ToneGenerator::click() { return Engine::exists() ? Engine::current().interfaceSounds().click() : makeClick(); }

AudioClipPtr ToneGenerator::tick() { return Engine::exists() ? Engine::current().interfaceSounds().tick() : makeTick(); }

AudioClipPtr ToneGenerator::cheer() { return Engine::exists() ? Engine::current().interfaceSounds().cheer() : makeCheer(); }

AudioClipPtr ToneGenerator::makeClick() {
    std::vector<float> wave = silence(0.05);
    strike(wave, 0, 900, 0.002, {{1, 1, 0.010}, {2, 0.25, 0.005}}, 1.6, 0.006);
    return finish(std::move(wave), 0.45, "click");
}

AudioClipPtr ToneGenerator::makeTick() {
    std::vector<float> wave = silence(0.03);
    strike(wave, 0, 1900, 0.001, {{1, 1, 0.005}, {1.5, 0.3, 0.003}});
    return finish(std::move(wave), 0.3, "tick");
}

AudioClipPtr ToneGenerator::makeCheer() {
    std::vector<float> wave = silence(1.4);
    // C5, E5, G5, C6, each a bell with a soft second and third harmonic and a slightly detuned twin.
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (std::size_t n = 0; n < std::size(notes); ++n) {
        const double start = 0.08 * static_cast<double>(n);
        const double ring = n + 1 == std::size(notes) ? 0.5 : 0.3;
        strike(wave, start, notes[n], 0.005, {{1, 1, ring}, {2, 0.35, ring * 0.5}, {3, 0.12, ring * 0.3}});
        strike(wave, start, notes[n] * 1.002, 0.005, {{1, 0.5, ring}});
    }
    return finish(std::move(wave), 0.6, "cheer");
}

AudioClipPtr ToneGenerator::clickTrack(double beatsPerMinute, int beats) {
    return Engine::exists() ? Engine::current().interfaceSounds().clickTrack(beatsPerMinute, beats) : makeClickTrack(beatsPerMinute, beats);
}

AudioClipPtr ToneGenerator::makeClickTrack(double beatsPerMinute, int beats) {
    const double period = 60.0 / beatsPerMinute;
    std::vector<float> wave = silence(period * (beats + 1));
    // The tick starts at full strength at once, so the beat is heard where it is placed.
    for (int beat = 0; beat < beats; ++beat) {
        const double pitch = beat % 4 == 0 ? 1760 : 1320;
        strike(wave, period * (beat + 1), pitch, 0.0005, {{1, 1, 0.012}, {2.7, 0.3, 0.006}});
    }
    return finish(std::move(wave), 0.5, "click track");
}

}  // namespace quartet::engine
