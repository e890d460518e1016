#include "engine/audio/TempoEstimator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quartet::engine {

namespace {

constexpr double TARGET_RATE = 100;         // frames a second the function is reduced to first
constexpr double LOCAL_MEAN_SECONDS = 0.1;  // the rise over this neighbourhood is what pulses
constexpr int MULTIPLES = 4;                // beat multiples the coarse search weighs
constexpr double FINE_SPAN = 0.04;          // the fine search looks this share either side of the coarse period
constexpr double FINE_STEP = 0.0005;        // in steps of this share
constexpr double LONGEST_LAG_SECONDS = 6;   // the fine search uses multiples up to this lag
constexpr double BEAT_TIGHTNESS = 300;      // how hard the beat path keeps to the period
constexpr double SHORTEST_SECONDS = 2;      // a shorter piece has no tempo to speak of

// The function summed down to about TARGET_RATE frames a second.
std::vector<double> reduced(std::span<const float> f, int reduce) {
    std::vector<double> r(f.size() / static_cast<std::size_t>(reduce));
    for (std::size_t i = 0; i < r.size(); ++i)
        for (int j = 0; j < reduce; ++j) r[i] += f[i * static_cast<std::size_t>(reduce) + static_cast<std::size_t>(j)];
    return r;
}

// What rises above the local mean, with zero mean and unit deviation: the pulses, comparable across songs.
std::vector<double> rises(const std::vector<double>& r, int radius) {
    const int n = static_cast<int>(r.size());
    std::vector<double> prefix(r.size() + 1, 0.0);
    for (int i = 0; i < n; ++i)
        prefix[static_cast<std::size_t>(i + 1)] = prefix[static_cast<std::size_t>(i)] + r[static_cast<std::size_t>(i)];
    std::vector<double> out(r.size());
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - radius), b = std::min(n, i + radius + 1);
        const double mean = (prefix[static_cast<std::size_t>(b)] - prefix[static_cast<std::size_t>(a)]) / (b - a);
        out[static_cast<std::size_t>(i)] = std::max(0.0, r[static_cast<std::size_t>(i)] - mean);
    }
    const double mean = std::accumulate(out.begin(), out.end(), 0.0) / std::max<std::size_t>(1, out.size());
    double variance = 0;
    for (double& v : out) v -= mean, variance += v * v;
    const double deviation = std::sqrt(variance / std::max<std::size_t>(1, out.size()));
    if (deviation > 0)
        for (double& v : out) v /= deviation;
    return out;
}

std::vector<double> autocorrelation(const std::vector<double>& x, int maxLag) {
    const int n = static_cast<int>(x.size());
    std::vector<double> acf(static_cast<std::size_t>(maxLag + 1), 0.0);
    for (int lag = 0; lag <= maxLag && lag < n; ++lag) {
        double sum = 0;
        for (int i = lag; i < n; ++i) sum += x[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(i - lag)];
        acf[static_cast<std::size_t>(lag)] = sum / (n - lag);
    }
    return acf;
}

double at(const std::vector<double>& acf, double lag) {
    const auto i = static_cast<std::size_t>(lag);
    if (i + 1 >= acf.size()) return 0;
    const double t = lag - static_cast<double>(i);
    return acf[i] * (1 - t) + acf[i + 1] * t;
}

double prior(double bpm) {
    const double octaves = std::log2(bpm / TempoEstimator::PRIOR_BPM) / TempoEstimator::PRIOR_OCTAVES;
    return std::exp(-0.5 * octaves * octaves);
}

// The period, in reduced frames, of the strongest weighed pulse, its multiples and its half; 0 when there is none.
double coarsePeriod(const std::vector<double>& acf, double rate) {
    const int shortest = static_cast<int>(std::floor(60 * rate / TempoEstimator::FASTEST_BPM));
    const int longest = static_cast<int>(std::ceil(60 * rate / TempoEstimator::SLOWEST_BPM));
    double best = 0, bestScore = 0;
    for (int lag = std::max(2, shortest); lag <= longest; ++lag) {
        double score = 0;
        for (int k = 1; k <= MULTIPLES; ++k) score += at(acf, lag * k) / k;
        score += at(acf, lag / 2.0) / 2;  // a beat usually divides in two
        score *= prior(60 * rate / lag);
        if (score > bestScore) best = lag, bestScore = score;
    }
    return best;
}

// The period near `coarse` whose multiples up to the longest lag line up best.
double finePeriod(const std::vector<double>& acf, double coarse) {
    double best = coarse, bestScore = -1e300;
    for (double share = -FINE_SPAN; share <= FINE_SPAN; share += FINE_STEP) {
        const double period = coarse * (1 + share);
        double score = 0;
        int count = 0;
        for (double lag = period; lag + 1 < static_cast<double>(acf.size()); lag += period, ++count) score += at(acf, lag);
        if (count > 0 && score / count > bestScore) best = period, bestScore = score / count;
    }
    return best;
}

// Beats by dynamic programming: each frame's score is its pulse plus the best score of a frame
// about one period earlier, less a penalty for straying from the period; a path may only begin
// within the first two periods, so the beats run through the whole piece. Traced back from the
// best frame of the last two periods.
std::vector<double> trackBeats(const std::vector<double>& pulse, double period, double rate) {
    const int n = static_cast<int>(pulse.size());
    const int shortest = static_cast<int>(std::floor(period * 0.5)), longest = static_cast<int>(std::ceil(period * 2));
    std::vector<double> score(pulse.size());
    std::vector<int> previous(pulse.size(), -1);
    for (int i = 0; i < n; ++i) {
        const auto here = static_cast<std::size_t>(i);
        bool found = false;
        double best = 0;
        for (int gap = shortest; gap <= longest && gap <= i; ++gap) {
            const double stray = std::log(gap / period);
            const double s = score[here - static_cast<std::size_t>(gap)] - BEAT_TIGHTNESS * stray * stray;
            if (!found || s > best) best = s, previous[here] = i - gap, found = true;
        }
        if (i < longest && (!found || best < 0)) best = 0, previous[here] = -1;
        score[here] = pulse[here] + best;
    }
    int end = n - 1;
    for (int i = std::max(0, n - longest); i < n; ++i)
        if (score[static_cast<std::size_t>(i)] > score[static_cast<std::size_t>(end)]) end = i;
    std::vector<double> beats;
    for (int i = end; i >= 0; i = previous[static_cast<std::size_t>(i)]) beats.push_back(i / rate);
    std::reverse(beats.begin(), beats.end());
    return beats;
}

// Brings a period into the reported range by halves or thirds: a pulse found at the bar of a
// piece in three is divided by three, in two by two, whichever of the shorter periods the
// function repeats at more strongly; a pulse found at a subdivision is lengthened likewise.
double foldIntoRange(const std::vector<double>& acf, double period, double rate) {
    const auto bpm = [&](double p) { return 60 * rate / p; };
    const double slowest = TempoEstimator::MIN_BPM, fastest = 2 * TempoEstimator::MIN_BPM;
    while (bpm(period) < slowest) {
        const bool thirds = bpm(period / 3) < fastest && at(acf, period / 3) > at(acf, period / 2);
        period /= thirds ? 3 : 2;
    }
    while (bpm(period) >= fastest) {
        const bool threefold = bpm(period * 3) >= slowest && at(acf, period * 3) > at(acf, period * 2);
        period *= threefold ? 3 : 2;
    }
    return period;
}

}  // namespace

TempoEstimate TempoEstimator::estimate(std::span<const float> function, double framesPerSecond) {
    const int reduce = std::max(1, static_cast<int>(std::lround(framesPerSecond / TARGET_RATE)));
    const double rate = framesPerSecond / reduce;
    const std::vector<double> pulse = rises(reduced(function, reduce), static_cast<int>(std::lround(LOCAL_MEAN_SECONDS * rate)));
    if (static_cast<double>(pulse.size()) < SHORTEST_SECONDS * rate) return {};
    const int maxLag = static_cast<int>(std::ceil(std::max(LONGEST_LAG_SECONDS, MULTIPLES * 60 / SLOWEST_BPM) * rate)) + 2;
    const std::vector<double> acf = autocorrelation(pulse, maxLag);
    const double coarse = coarsePeriod(acf, rate);
    if (coarse <= 0) return {};
    double period = finePeriod(acf, coarse);
    period = foldIntoRange(acf, period, rate);
    // Dividing a period loses some of its fine placement: place it once more.
    period = finePeriod(acf, period);
    TempoEstimate estimate;
    estimate.beatsPerMinute = 60 * rate / period;
    estimate.beats = trackBeats(pulse, period, rate);
    // The reduced frames sum `reduce` frames: frame i of them is centred reduce/2 frames later.
    const double shift = (reduce - 1) / 2.0 / framesPerSecond;
    for (double& beat : estimate.beats) beat += shift;
    return estimate;
}

}  // namespace quartet::engine
