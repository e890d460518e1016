#pragma once
// How well found onsets match the true ones within a tolerance: each true onset is matched to at
// most one found onset and the other way round, in time order (the true onsets of the demo songs
// lie far more than twice the tolerance apart, so this matching is the largest one).
#include <vector>

namespace quartet::bench {

struct OnsetScore {
    int matched = 0;
    int found = 0;
    int truth = 0;
    std::vector<double> errors;  // |found - true| of each match, seconds

    /// Matches `found` against `truth` (both ascending) within `tolerance` seconds.
    static OnsetScore of(const std::vector<double>& found, const std::vector<double>& truth, double tolerance);
    /// Adds another song's counts and errors.
    void add(const OnsetScore& other);

    double precision() const { return found > 0 ? static_cast<double>(matched) / found : 0; }
    double recall() const { return truth > 0 ? static_cast<double>(matched) / truth : 0; }
    double fMeasure() const { return found + truth > 0 ? 2.0 * matched / (found + truth) : 0; }
    /// The median timing error of the matches, seconds.
    double medianError() const;
};

}  // namespace quartet::bench
