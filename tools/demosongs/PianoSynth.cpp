#include "tools/demosongs/PianoSynth.h"

#include "tools/demosongs/Reverb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace quartet::demosongs {

namespace {

constexpr int MAX_PARTIALS = 14;
constexpr double HIGHEST_PARTIAL_HZ = 12000;
constexpr double ATTACK_SECONDS = 0.004;
constexpr double DAMPER_SECONDS = 0.14;       // how fast a released key's sound dies
constexpr double LONGEST_RING_SECONDS = 10;   // even a held low note is silent by then
constexpr double STRING_DETUNE_CENTS = 0.45;  // each of the two strings, up and down
constexpr double HAMMER_POSITION = 1 / 7.5;   // where along the string the hammer strikes
constexpr double HAMMER_SECONDS = 0.006;
constexpr float HAMMER_LEVEL = 0.03f;
constexpr float NOTE_LEVEL = 0.25f;
constexpr double FADE_SECONDS = 0.3;

double frequencyOf(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

// One sine partial of one string, turned by a fixed rotation each sample.
struct Partial {
    double cosine = 1, sine = 0;
    double stepCos = 1, stepSin = 0;
    void start(double hz, int rate) {
        const double w = 2 * std::numbers::pi * hz / rate;
        cosine = 1, sine = 0, stepCos = std::cos(w), stepSin = std::sin(w);
    }
    double advance() {
        const double c = cosine * stepCos - sine * stepSin;
        sine = sine * stepCos + cosine * stepSin;
        cosine = c;
        return sine;
    }
    void renormalise() {
        const double k = 1.5 - 0.5 * (cosine * cosine + sine * sine);
        cosine *= k, sine *= k;
    }
};

struct PartialDecay {
    double level = 0;           // starting amplitude
    double fast = 0, slow = 0;  // current values of the two decay stages
    double fastStep = 0, slowStep = 0;
};

// The two strings of one key: their partials, how each partial fades, and the key's overall level.
struct Strings {
    Partial partials[2][MAX_PARTIALS];
    PartialDecay decays[MAX_PARTIALS];
    int count = 0;
    double scale = 0;
};

// Overtones run a little sharp as the string's stiffness grows up the keyboard; high overtones and
// high notes fade sooner; the partial at the hammer's node is weak.
Strings tuneStrings(const TimedNote& note, int rate) {
    const double f0 = frequencyOf(note.pitch);
    const double inharmonicity = 1.5e-4 * std::pow(2.0, (note.pitch - 60) / 14.0);
    const double slowSeconds = std::clamp(2.8 * std::pow(261.6 / f0, 0.55), 0.6, 7.0);
    const double fastSeconds = std::clamp(0.3 * std::pow(261.6 / f0, 0.3), 0.08, 0.5);
    const double detune = std::pow(2.0, STRING_DETUNE_CENTS / 1200.0);
    Strings s;
    double levelSum = 0;
    for (int k = 1; k <= MAX_PARTIALS; ++k) {
        const double hz = k * f0 * std::sqrt(1 + inharmonicity * k * k);
        if (hz * detune > HIGHEST_PARTIAL_HZ || hz * detune > 0.45 * rate) break;
        const double hammer = 0.3 + 0.7 * std::abs(std::sin(std::numbers::pi * k * HAMMER_POSITION));
        const double brightness = std::exp(-(k - 1) * f0 / 2500.0);
        PartialDecay& d = s.decays[s.count];
        d.level = hammer * brightness / std::pow(k, 1.1);
        d.fast = 0.55, d.slow = 0.45;
        d.fastStep = std::exp(-1.0 / (fastSeconds / (1 + 0.3 * (k - 1)) * rate));
        d.slowStep = std::exp(-1.0 / (slowSeconds / (1 + 0.22 * (k - 1)) * rate));
        s.partials[0][s.count].start(hz / detune, rate);
        s.partials[1][s.count].start(hz * detune, rate);
        levelSum += d.level;
        ++s.count;
    }
    s.scale = NOTE_LEVEL * note.gain / std::max(levelSum, 1e-9);
    return s;
}

// Left and right gains of each string: low notes a little left and high ones right, as heard from
// the bench, with the two strings spread apart.
std::array<std::array<double, 2>, 2> stringSides(int pitch) {
    const double pan = std::clamp((pitch - 64) / 40.0, -0.4, 0.4);
    const auto side = [](double p, int channel) {
        const double angle = (p + 1) * std::numbers::pi / 4;
        return channel == 1 ? std::sin(angle) : std::cos(angle);
    };
    return {{{side(pan - 0.15, 0), side(pan - 0.15, 1)}, {side(pan + 0.15, 0), side(pan + 0.15, 1)}}};
}

void playNote(const TimedNote& note, std::uint32_t seed, SampleBuffer& out) {
    const int rate = out.sampleRate;
    Strings strings = tuneStrings(note, rate);
    const auto gain = stringSides(note.pitch);
    const auto begin = static_cast<std::size_t>(std::llround(note.onset * rate));
    const auto held = static_cast<std::size_t>(std::llround(note.duration * rate));
    const auto ring = static_cast<std::size_t>(std::min(note.duration + 6 * DAMPER_SECONDS, LONGEST_RING_SECONDS) * rate);
    const std::size_t end = std::min(out.frames(), begin + ring);
    const auto attack = static_cast<std::size_t>(ATTACK_SECONDS * rate);
    const auto hammer = static_cast<std::size_t>(6 * HAMMER_SECONDS * rate);
    const double damperStep = std::exp(-1.0 / (DAMPER_SECONDS * rate));
    const double hammerStep = std::exp(-1.0 / (HAMMER_SECONDS * rate));
    double damper = 1, thump = HAMMER_LEVEL * note.gain, noiseLow = 0;
    std::uint32_t noise = seed * 2654435761u + 1;

    for (std::size_t i = begin; i < end; ++i) {
        const std::size_t t = i - begin;
        double sum[2] = {0, 0};
        for (int k = 0; k < strings.count; ++k) {
            PartialDecay& d = strings.decays[k];
            const double level = d.level * (d.fast + d.slow);
            d.fast *= d.fastStep, d.slow *= d.slowStep;
            sum[0] += level * strings.partials[0][k].advance();
            sum[1] += level * strings.partials[1][k].advance();
        }
        if ((t & 1023) == 1023)
            for (int k = 0; k < strings.count; ++k) strings.partials[0][k].renormalise(), strings.partials[1][k].renormalise();
        const double rise = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(t) / attack) : 1.0;
        const double envelope = strings.scale * damper * rise;
        if (t >= held) damper *= damperStep;
        double left = envelope * (gain[0][0] * sum[0] + gain[1][0] * sum[1]);
        double right = envelope * (gain[0][1] * sum[0] + gain[1][1] * sum[1]);
        if (t < hammer) {
            // The felt striking the string: a soft, quickly fading knock.
            noise = noise * 1664525u + 1013904223u;
            const double white = static_cast<double>(noise >> 8) / (1u << 24) * 2 - 1;
            noiseLow += 0.25 * (white - noiseLow);
            left += rise * thump * noiseLow;
            right += rise * thump * noiseLow;
            thump *= hammerStep;
        }
        out.left[i] += static_cast<float>(left);
        out.right[i] += static_cast<float>(right);
    }
}

}  // namespace

SampleBuffer PianoSynth::render(const std::vector<TimedNote>& notes, int sampleRate) {
    SampleBuffer out;
    out.sampleRate = sampleRate;
    double last = 0;
    for (const TimedNote& n : notes) last = std::max(last, n.onset + n.duration);
    const auto frames = static_cast<std::size_t>(std::ceil((last + TAIL_SECONDS) * sampleRate));
    out.left.assign(frames, 0.0f);
    out.right.assign(frames, 0.0f);
    for (std::size_t i = 0; i < notes.size(); ++i) playNote(notes[i], static_cast<std::uint32_t>(i), out);
    Reverb::apply(out);

    // The room's last echoes fade rather than stop.
    const auto fade = std::min(frames, static_cast<std::size_t>(FADE_SECONDS * sampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fade));
        out.left[frames - 1 - i] *= g;
        out.right[frames - 1 - i] *= g;
    }
    float peak = 0;
    for (std::size_t i = 0; i < frames; ++i) peak = std::max({peak, std::abs(out.left[i]), std::abs(out.right[i])});
    if (peak > 0) {
        const float gain = PEAK / peak;
        for (std::size_t i = 0; i < frames; ++i) out.left[i] *= gain, out.right[i] *= gain;
    }
    return out;
}

}  // namespace quartet::demosongs
