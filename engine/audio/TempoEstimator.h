#pragma once
// The tempo and beats of a piece from its onset function. The tempo is the beat period whose
// multiples the function's autocorrelation supports best, weighed by a broad prior around 120 beats
// a minute, then brought into [MIN_BPM, 2 MIN_BPM) by halves or thirds (as the music divides it):
// a pulse heard at the bar, at half or double the beat gives the same answer. The beats are the path through the function's peaks that
// keeps closest to that period (dynamic programming over the previous beat's place).
#include <span>
#include <vector>

namespace quartet::engine {

/// A tempo and its beats; beatsPerMinute 0 when the function has no pulse.
struct TempoEstimate {
    double beatsPerMinute = 0;
    std::vector<double> beats;  // seconds
};

class TempoEstimator {
public:
    /// The slowest and fastest pulse looked for.
    static constexpr double SLOWEST_BPM = 40;
    static constexpr double FASTEST_BPM = 320;
    /// Tempos are reported within one octave from here.
    static constexpr double MIN_BPM = 88;
    /// Where the prior is highest, and its width in octaves.
    static constexpr double PRIOR_BPM = 120;
    static constexpr double PRIOR_OCTAVES = 1.0;

    /// The tempo and beats of an onset function sampled framesPerSecond times a second.
    static TempoEstimate estimate(std::span<const float> function, double framesPerSecond);
};

}  // namespace quartet::engine
