#pragma once
// Measures how late the player hears a beat: taps against a click track of BEATS beats at
// BEATS_PER_MINUTE, timed on the track's heard position. Each tap counts for its nearest beat,
// once; the first IGNORED_BEATS beats are the player finding the pulse and do not count. The
// suggested offset is the median of the counted taps' errors; their spread (the standard
// deviation) says whether the taps were steady enough to trust it.
#include <optional>
#include <vector>

namespace quartet {

class Calibration {
public:
    static constexpr double BEATS_PER_MINUTE = 100;
    static constexpr int BEATS = 16;
    static constexpr int IGNORED_BEATS = 4;
    /// Taps spread wider than this ask the player to try again.
    static constexpr double STEADY_SPREAD_MS = 40;
    /// Fewer counted taps than this tell nothing.
    static constexpr int FEWEST_TAPS = 8;

    /// What the taps say.
    struct Result {
        int taps = 0;         // counted taps
        double offsetMs = 0;  // the median error: positive when the taps came late
        double spreadMs = 0;  // the errors' standard deviation
        bool steady = false;  // enough taps, spread no wider than STEADY_SPREAD_MS
    };

    /// Seconds between beats.
    static double period();
    /// Where a beat (0 is the first) lies on the click track, in seconds; the track is
    /// ToneGenerator::clickTrack(BEATS_PER_MINUTE, BEATS).
    static double beatTime(int beat);

    /// A tap at a position of the click track, in seconds.
    void tap(double trackSeconds);
    /// True once every beat has had its tap, or the track is past its last beat by half a beat.
    bool finished(double trackSeconds) const;
    /// The beat a track position is nearest to, clamped to the track's beats.
    static int nearestBeat(double trackSeconds);
    /// What the counted taps say.
    Result result() const;

private:
    std::vector<bool> tapped_ = std::vector<bool>(BEATS, false);
    std::vector<double> errorsMs_;  // of the counted taps
};

}  // namespace quartet
