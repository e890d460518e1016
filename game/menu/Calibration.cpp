/*
 * Assigns each tap to a beat, keeps its signed error in milliseconds, and reduces the errors to a
 * median and a spread on request.
 */
#include "game/menu/Calibration.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quartet {

double Calibration::period() { return 60.0 / BEATS_PER_MINUTE; }

// The click track's first beat comes one beat in.
double Calibration::beatTime(int beat) { return period() * (beat + 1); }

int Calibration::nearestBeat(double trackSeconds) {
    // Beat 0 lies one period in, hence the minus 1. At 0.6 s a beat, a tap at 3.05 s gives 5 - 1 =
    // beat 4, due at 3.0 s: 50 ms late. A tap at 0.1 s gives -1, which the clamp turns into 0.
    const auto beat = static_cast<int>(std::lround(trackSeconds / period())) - 1;
    return std::clamp(beat, 0, BEATS - 1);
}

void Calibration::tap(double trackSeconds) {
    const int beat = nearestBeat(trackSeconds);
    // The first tap on a beat wins; later ones are dropped, even if closer.
    if (tapped_[static_cast<std::size_t>(beat)]) return;
    tapped_[static_cast<std::size_t>(beat)] = true;
    if (beat >= IGNORED_BEATS) errorsMs_.push_back((trackSeconds - beatTime(beat)) * 1000);
}

bool Calibration::finished(double trackSeconds) const {
    // The last beat is at 9.6 s, so the track counts as over after 9.9 s.
    return std::all_of(tapped_.begin(), tapped_.end(), [](bool t) { return t; }) ||
           trackSeconds > beatTime(BEATS - 1) + period() / 2;
}

Calibration::Result Calibration::result() const {
    Result r;
    r.taps = static_cast<int>(errorsMs_.size());
    // No errors would mean indexing an empty list and dividing by zero below.
    if (errorsMs_.empty()) return r;
    std::vector<double> sorted = errorsMs_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // For -10, 20, 30 and 100 the median is 25 while the mean is 35: one stray tap moves the
    // offset less.
    r.offsetMs = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(n);
    double squares = 0;
    for (double e : sorted) squares += (e - mean) * (e - mean);
    r.spreadMs = std::sqrt(squares / static_cast<double>(n));
    r.steady = r.taps >= FEWEST_TAPS && r.spreadMs <= STEADY_SPREAD_MS;
    return r;
}

}  // namespace quartet
