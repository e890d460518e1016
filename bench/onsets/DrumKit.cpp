/*
 * Synthesises drum hits sample by sample and adds them onto a track. The noise in all three drums
 * comes from the kit's one generator, so a seed repeats the same track only when the hits come in
 * the same order.
 */
#include "bench/onsets/DrumKit.h"

#include <cmath>
#include <numbers>

namespace quartet::bench {

namespace {

constexpr double KICK_SECONDS = 0.12, SNARE_SECONDS = 0.06, HAT_SECONDS = 0.02;  // decay time constants
constexpr double LONGEST_HIT = 0.5;

}  // namespace

// The top 24 bits, divided by 2^23 and lowered by 1, lie from -1 up to just under 1.
float DrumKit::white() {
    noise_ = noise_ * 1664525u + 1013904223u;
    return static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void DrumKit::hit(Drum drum, double seconds, float gain, std::vector<float>& track) {
    const auto begin = static_cast<std::size_t>(std::llround(seconds * rate_));
    // Cuts the hit at the track's end; by 0.5 s even the slowest decay, the kick's, is down to
    // exp(-0.5 / 0.12), under 2%.
    const std::size_t end = std::min(track.size(), begin + static_cast<std::size_t>(LONGEST_HIT * rate_));
    double phase = 0, low = 0, high1 = 0, high2 = 0, lastWhite = 0, lastHigh1 = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double t = static_cast<double>(i - begin) / rate_;
        double v = 0;
        switch (drum) {
            case Drum::Kick: {
                const double hz = 45 + 65 * std::exp(-t / 0.03);
                // The pitch falls from sample to sample, so the phase is accumulated; working it
                // out as hz * t would give a different pitch.
                phase += 2 * std::numbers::pi * hz / rate_;
                v = std::sin(phase) * std::exp(-t / KICK_SECONDS) + (t < 0.002 ? 0.5 * white() : 0.0);
                break;
            }
            case Drum::Snare: {
                const double w = white();
                low += 0.5 * (w - low);  // a gentle low-pass: the snare's rattle, not hiss
                phase += 2 * std::numbers::pi * 190 / rate_;
                v = 0.8 * low * std::exp(-t / SNARE_SECONDS) + 0.5 * std::sin(phase) * std::exp(-t / 0.04);
                break;
            }
            case Drum::HiHat: {
                // Two first differences: noise tilted toward the top of the spectrum.
                const double w = white();
                high1 = w - lastWhite, lastWhite = w;
                high2 = high1 - lastHigh1, lastHigh1 = high1;
                v = 0.5 * high2 * std::exp(-t / HAT_SECONDS);
                break;
            }
        }
        track[i] += gain * static_cast<float>(v);
    }
}

}  // namespace quartet::bench
