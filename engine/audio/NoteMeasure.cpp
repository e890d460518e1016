#include "engine/audio/NoteMeasure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quartet::engine {

namespace {

constexpr double SUSTAIN_FROM = 0.04;  // seconds after the window has passed the start
constexpr double SUSTAIN_TO = 0.08;
constexpr int PARTIALS = 10;
constexpr double PARTIAL_WIDTH = 0.03;  // a partial may lie this share of its frequency off the ideal
constexpr int STEPS_PER_SEMITONE = 3;
constexpr int MAX_VOICES = 3;
constexpr float GROWTH = 1.41f;  // 3 dB: what a bin must grow by to hold a new note

double hzOf(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12); }

// The bins [first, last] where partial h of a note at f0 may lie.
struct BinRange {
    int first = 0, last = -1;
};

BinRange partialBins(double f0, int h, double binHz, int bins) {
    const double hz = f0 * h;
    const double reach = std::max(1.0, PARTIAL_WIDTH * hz / binHz);
    const int first = static_cast<int>(std::floor(hz / binHz - reach));
    const int last = static_cast<int>(std::ceil(hz / binHz + reach));
    return {std::max(first, 0), std::min(last, bins - 1)};
}

// How much of the spectrum the partials of a note at f0 hold, the lower partials weighing more.
// Each partial counts the bins near its frequency, the nearer the more, so the sum peaks where
// the partials truly lie.
double salience(const std::vector<float>& rise, double f0, double binHz) {
    const int bins = static_cast<int>(rise.size());
    double sum = 0;
    for (int h = 1; h <= PARTIALS; ++h) {
        const BinRange r = partialBins(f0, h, binHz, bins);
        if (r.first > r.last) break;
        const double centre = f0 * h / binHz;
        const double reach = std::max(1.0, PARTIAL_WIDTH * centre);
        double peak = 0;
        for (int k = r.first; k <= r.last; ++k)
            peak = std::max(peak, rise[static_cast<std::size_t>(k)] * std::max(0.0, 1 - std::abs(k - centre) / reach));
        sum += peak / std::sqrt(static_cast<double>(h));
    }
    return sum;
}

struct Voice {
    double pitch = 0;
    double salience = 0;
};

Voice strongestVoice(const std::vector<float>& rise, double binHz) {
    Voice best;
    for (int step = NoteMeasure::LOWEST_PITCH * STEPS_PER_SEMITONE; step <= NoteMeasure::HIGHEST_PITCH * STEPS_PER_SEMITONE; ++step) {
        const double pitch = static_cast<double>(step) / STEPS_PER_SEMITONE;
        const double s = salience(rise, hzOf(pitch), binHz);
        if (s > best.salience) best = {pitch, s};
    }
    return best;
}

// Marks the bins of a note's partials, and clears them from the rise so the next note found is another.
void takePartials(std::vector<float>& rise, std::vector<char>& mine, double f0, double binHz) {
    const int bins = static_cast<int>(rise.size());
    for (int h = 1; h <= PARTIALS; ++h) {
        const BinRange r = partialBins(f0, h, binHz, bins);
        for (int k = r.first; k <= r.last; ++k) rise[static_cast<std::size_t>(k)] = 0, mine[static_cast<std::size_t>(k)] = 1;
    }
}

std::vector<float> meanSpectrum(const SpectrumHistory& s, int from, int to) {
    std::vector<float> mean(static_cast<std::size_t>(s.bins), 0.0f);
    if (to <= from) return mean;
    for (int i = from; i < to; ++i) {
        const std::span<const float> f = s.frame(i);
        for (std::size_t k = 0; k < mean.size(); ++k) mean[k] += f[k];
    }
    for (float& v : mean) v /= static_cast<float>(to - from);
    return mean;
}

// What rose in each bin from before to after, where it at least grew by the given factor: a note
// that was already ringing and swells a little as its strings beat is not a new one.
// Bin by bin the largest of the kept spectra from `from` to `to`: the sound as loud as the frames
// that hold it best show it, a click in a frame's middle and a note's body in a later one.
std::vector<float> strongestSpectrum(const SpectrumHistory& s, int from, int to) {
    std::vector<float> top(static_cast<std::size_t>(s.bins), 0.0f);
    for (int i = from; i <= to; ++i) {
        const std::span<const float> f = s.frame(i);
        for (std::size_t k = 0; k < top.size(); ++k) top[k] = std::max(top[k], f[k]);
    }
    return top;
}

std::vector<float> riseOver(const std::vector<float>& after, const std::vector<float>& before, int lowestBin, float growth) {
    std::vector<float> rise(after.size(), 0.0f);
    for (std::size_t k = static_cast<std::size_t>(lowestBin); k < after.size(); ++k)
        if (after[k] > growth * before[k]) rise[k] = after[k] - before[k];
    return rise;
}

double energyIn(std::span<const float> frame, const std::vector<char>& mine) {
    double sum = 0;
    for (std::size_t k = 0; k < frame.size(); ++k)
        if (mine[k]) sum += static_cast<double>(frame[k]) * frame[k];
    return sum;
}

double sum(const std::vector<float>& v) {
    double s = 0;
    for (float x : v) s += x;
    return s;
}

}  // namespace

void NoteMeasure::measure(const SpectrumHistory& spectra, double frameSeconds, double nextSeconds, Onset& onset) {
    if (spectra.frames() == 0) return;
    const double half = frameSeconds / 2;
    const double start = onset.seconds;
    // Windows that end before the start, that begin at it, and that lie wholly after the attack
    // but end before the next onset.
    const int before = spectra.frameAtOrBefore(start - half);
    const int attack = std::min(spectra.frameAtOrAfter(start + half), spectra.frames() - 1);
    const int lastOwn = std::max(attack, spectra.frameAtOrBefore(nextSeconds - half));
    const int sustainFrom = std::min(spectra.frameAtOrAfter(start + half + SUSTAIN_FROM), lastOwn);
    const int sustainTo = std::min(spectra.frameAtOrBefore(start + half + SUSTAIN_TO), lastOwn);

    const std::vector<float> beforeSpectrum = before >= 0 ? meanSpectrum(spectra, before, before + 1) : meanSpectrum(spectra, 0, 0);
    const std::vector<float> attackSpectrum = meanSpectrum(spectra, attack, attack + 1);
    const std::vector<float> lasting = meanSpectrum(spectra, sustainFrom, std::max(sustainFrom, sustainTo) + 1);
    const int lowestBin = static_cast<int>(std::ceil(LOWEST_HZ / spectra.binHz));
    const std::vector<float> rise = riseOver(attackSpectrum, beforeSpectrum, lowestBin, 1.0f);
    std::vector<float> remaining = riseOver(lasting, beforeSpectrum, lowestBin, GROWTH);

    double attackEnergy = 0;
    for (float v : strongestSpectrum(spectra, std::min(spectra.frameAtOrAfter(start), attack), attack))
        attackEnergy += static_cast<double>(v) * v;
    onset.loudness = static_cast<float>(10 * std::log10(std::max(attackEnergy, 1e-12)));

    const double lastingRise = sum(remaining);
    std::vector<char> mine(remaining.size(), 0);
    double firstSalience = 0;
    onset.voices = 0;
    onset.pitch = Onset::NO_PITCH;
    while (onset.voices < MAX_VOICES) {
        const Voice voice = strongestVoice(remaining, spectra.binHz);
        if (voice.salience <= 0 || voice.salience < VOICE_SHARE * firstSalience) break;
        if (onset.voices == 0) firstSalience = voice.salience;
        takePartials(remaining, mine, hzOf(voice.pitch), spectra.binHz);
        onset.pitch = std::max(onset.pitch, static_cast<float>(voice.pitch));
        ++onset.voices;
    }
    const double harmonic = lastingRise - sum(remaining);
    const double attackRise = sum(rise);
    double partialsRise = 0;
    for (std::size_t k = 0; k < mine.size(); ++k)
        if (mine[k]) partialsRise += rise[k];
    onset.tonality = attackRise > 0 ? static_cast<float>(std::min(1.0, harmonic / attackRise)) : 0.0f;
    onset.persistence = partialsRise > 0 ? static_cast<float>(std::min(1.0, harmonic / partialsRise)) : 0.0f;

    // The ring: how long the notes' partials stay within FADED_DB of their level after the attack.
    const double reference = energyIn(spectra.frame(sustainFrom), mine);
    onset.sustain = 0;
    if (reference <= 0) return;
    const double faded = reference * std::pow(10.0, -FADED_DB / 10);
    const int longest = std::min(spectra.frames(), spectra.frameAtOrAfter(start + LONGEST_SUSTAIN_SECONDS));
    int i = sustainFrom;
    while (i + 1 < longest && energyIn(spectra.frame(i + 1), mine) >= faded) ++i;
    onset.sustain = static_cast<float>(spectra.secondsOf(i) + half - start);
}

}  // namespace quartet::engine
