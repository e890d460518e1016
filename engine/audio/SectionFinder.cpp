/*
 * Turns beat times and kept spectra into the times where sections begin. The beats within the
 * music are reduced to band levels in dB, these to one change value a beat, and the large changes
 * are chosen first, strongest leading, before long gaps are filled from the same values. Beat
 * numbers in between are indices into the filtered beats, whose last one only closes the beat
 * before it and has no levels of its own.
 */
#include "engine/audio/SectionFinder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace quartet::engine {

namespace {

constexpr int BANDS = 6;
constexpr double LOWEST_HZ = 60;
constexpr double HIGHEST_HZ = 5000;

using Bands = std::array<double, BANDS>;

// The bands are equally wide in pitch, each reaching about 2.09 times its lower edge: 60 to 125 Hz
// is band 0, and 440 Hz gives 2.70, so band 2. Frequencies outside the range give -1, and the min
// keeps rounding just below the top from yielding a seventh band.
int bandOf(double hz) {
    if (hz < LOWEST_HZ || hz >= HIGHEST_HZ) return -1;
    return std::min(BANDS - 1, static_cast<int>(BANDS * std::log(hz / LOWEST_HZ) / std::log(HIGHEST_HZ / LOWEST_HZ)));
}

// Each beat's band levels in dB: the mean energy of the kept spectra from the beat to the next.
std::vector<Bands> beatLevels(const SpectrumHistory& s, const std::vector<double>& beats) {
    std::vector<Bands> levels;
    for (std::size_t b = 0; b + 1 < beats.size(); ++b) {
        const int from = s.frameAtOrAfter(beats[b]);
        // Beats closer together than the kept spectra still get one spectrum, unless the history
        // has already ended.
        const int to = std::max(from + 1, s.frameAtOrAfter(beats[b + 1]));
        Bands energy{};
        int frames = 0;
        for (int i = from; i < std::min(to, s.frames()); ++i, ++frames) {
            const std::span<const float> f = s.frame(i);
            for (int k = 1; k < s.bins; ++k)
                if (const int band = bandOf(k * s.binHz); band >= 0)
                    energy[static_cast<std::size_t>(band)] +=
                        static_cast<double>(f[static_cast<std::size_t>(k)]) * f[static_cast<std::size_t>(k)];
        }
        // The floor makes silence, or a beat without spectra, read -100 dB instead of minus
        // infinity, which would spoil the differences taken later.
        for (double& e : energy) e = 10 * std::log10(std::max(e / std::max(frames, 1), 1e-10));
        levels.push_back(energy);
    }
    return levels;
}

// How much the SPAN_BEATS beats from beat j differ from the SPAN_BEATS before it; 0 near the ends.
std::vector<double> changes(const std::vector<Bands>& levels) {
    const int span = SectionFinder::SPAN_BEATS;
    const int n = static_cast<int>(levels.size());
    std::vector<double> change(levels.size(), 0.0);
    // Only beats with a full span on both sides are compared: with 31 levels, beats 8 to 23.
    for (int j = span; j + span <= n; ++j) {
        double squares = 0;
        for (std::size_t band = 0; band < BANDS; ++band) {
            double before = 0, after = 0;
            for (int i = 0; i < span; ++i)
                before += levels[static_cast<std::size_t>(j - 1 - i)][band], after += levels[static_cast<std::size_t>(j + i)][band];
            const double d = (after - before) / span;
            squares += d * d;
        }
        // A rise of 3 dB in all six bands gives 3; a rise in one band alone must be about 7.3 dB
        // to give as much.
        change[static_cast<std::size_t>(j)] = std::sqrt(squares / BANDS);
    }
    return change;
}

bool farFromAll(const std::vector<int>& chosen, int j) {
    return std::all_of(chosen.begin(), chosen.end(), [&](int c) { return std::abs(c - j) >= SectionFinder::MIN_BEATS; });
}

// The beats of the largest changes first, each taken when it stands clear of those already taken.
std::vector<int> clearChanges(const std::vector<double>& change) {
    std::vector<int> order;
    for (int j = 0; j < static_cast<int>(change.size()); ++j)
        if (change[static_cast<std::size_t>(j)] >= SectionFinder::CHANGE_DB) order.push_back(j);
    // Being stable, the sort puts the earlier of two equal changes first.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return change[static_cast<std::size_t>(a)] > change[static_cast<std::size_t>(b)]; });
    std::vector<int> chosen;
    // With changes of 9, 7 and 5 dB at beats 40, 50 and 60, beat 40 is taken, 50 is too close to
    // it, and 60 is taken.
    for (int j : order)
        if (farFromAll(chosen, j)) chosen.push_back(j);
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// Within every stretch longer than MAX_BEATS between sections (or the ends), the beat of the
// largest change that stands MIN_BEATS clear of both ends; repeated until no stretch is that long.
void fillLongStretches(const std::vector<double>& change, std::vector<int>& chosen) {
    const int n = static_cast<int>(change.size());
    for (bool added = true; added;) {
        added = false;
        std::vector<int> bounds{0};
        bounds.insert(bounds.end(), chosen.begin(), chosen.end());
        bounds.push_back(n);
        // The search stops at the first insertion, since bounds no longer matches chosen, and
        // starts over with fresh bounds. Each insertion leaves at least MIN_BEATS on both sides,
        // so the repetition ends.
        for (std::size_t s = 0; s + 1 < bounds.size() && !added; ++s) {
            const int from = bounds[s] + SectionFinder::MIN_BEATS, to = bounds[s + 1] - SectionFinder::MIN_BEATS;
            if (bounds[s + 1] - bounds[s] <= SectionFinder::MAX_BEATS || from > to) continue;
            // A stretch from 0 to 100 offers beats 16 to 84. CHANGE_DB is not asked for here, and
            // on a tie the earliest beat wins, so wholly even music gets beat 16.
            int best = from;
            for (int j = from; j <= to; ++j)
                if (change[static_cast<std::size_t>(j)] > change[static_cast<std::size_t>(best)]) best = j;
            chosen.insert(std::upper_bound(chosen.begin(), chosen.end(), best), best);
            added = true;
        }
    }
}

}  // namespace

std::vector<double> SectionFinder::find(const SpectrumHistory& spectra, const std::vector<double>& allBeats, double musicFrom,
                                        double musicTo) {
    std::vector<double> beats;
    std::copy_if(allBeats.begin(), allBeats.end(), std::back_inserter(beats), [&](double b) { return b >= musicFrom && b <= musicTo; });
    if (beats.size() < static_cast<std::size_t>(2 * MIN_BEATS)) return {};
    const std::vector<double> change = changes(beatLevels(spectra, beats));
    std::vector<int> chosen = clearChanges(change);
    fillLongStretches(change, chosen);
    std::vector<double> times;
    for (int j : chosen) times.push_back(beats[static_cast<std::size_t>(j)]);
    return times;
}

}  // namespace quartet::engine
