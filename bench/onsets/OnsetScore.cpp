/*
 * Scores found onsets by walking both ascending lists once, and pools songs by adding raw counts,
 * so a song with more onsets weighs more.
 */
#include "bench/onsets/OnsetScore.h"

#include <algorithm>
#include <cmath>

namespace quartet::bench {

OnsetScore OnsetScore::of(const std::vector<double>& found, const std::vector<double>& truth, double tolerance) {
    OnsetScore score;
    score.found = static_cast<int>(found.size());
    score.truth = static_cast<int>(truth.size());
    std::size_t f = 0, t = 0;
    while (f < found.size() && t < truth.size()) {
        const double error = found[f] - truth[t];
        // Found 0.50, 1.02 and 1.40 against true 0.51 and 1.00 within 0.05 gives two matches; 1.40
        // still counts in found.
        if (std::abs(error) <= tolerance) {
            score.errors.push_back(std::abs(error));
            ++score.matched, ++f, ++t;
        } else if (error < 0) {
            ++f;
        } else {
            ++t;
        }
    }
    return score;
}

void OnsetScore::add(const OnsetScore& other) {
    matched += other.matched;
    found += other.found;
    truth += other.truth;
    errors.insert(errors.end(), other.errors.begin(), other.errors.end());
}

double OnsetScore::medianError() const {
    if (errors.empty()) return 0;
    std::vector<double> sorted = errors;
    // An even count takes the upper middle: 0.05 of 0.01, 0.03, 0.05 and 0.09.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    return sorted[sorted.size() / 2];
}

}  // namespace quartet::bench
