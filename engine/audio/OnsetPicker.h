#pragma once
// Peak picking on an onset function: a frame is an onset where the function has its highest value
// within a few tens of milliseconds and rises above an adaptive threshold, a multiple of the local
// median plus a share of the song's mean. The median follows the level of steady sound (noise, a
// held chord) so that only its rises count; the mean keeps the fluctuations of near-silence out.
#include <span>
#include <vector>

namespace quartet::engine {

/// A frame picked as an onset and how far it rose above the threshold (1 is just at it).
struct PickedFrame {
    int frame = 0;
    float strength = 0;
};

class OnsetPicker {
public:
    /// Seconds on each side of a frame over which its local median is taken.
    static constexpr double MEDIAN_SECONDS = 0.4;
    /// Two onsets are at least this far apart; the higher peak wins.
    static constexpr double MIN_SPACING_SECONDS = 0.03;
    /// The threshold: MEDIAN_FACTOR times the local median plus MEAN_SHARE times the mean of the whole function.
    static constexpr float MEDIAN_FACTOR = 1.4f;
    static constexpr float MEAN_SHARE = 0.3f;
    /// A rise must also be this share of the sound's level around it: steady noise wavers, every
    /// bin now and then above its recent best, but by little beside all it holds.
    static constexpr float LEVEL_SHARE = 0.03f;
    /// An onset must also rise above MASK_SHARE of what earlier onsets mask, each its own height
    /// fading with this time constant.
    static constexpr float MASK_SHARE = 0.25f;
    static constexpr double MASK_SECONDS = 0.25;

    /// True when frame i is the highest of its neighbourhood of `radius` frames on each side (the
    /// first of equal values on a plateau).
    static bool isPeak(std::span<const float> function, int i, int radius);
    /// The onsets of an onset function sampled framesPerSecond times a second, in time order; `level`
    /// is the sound's own level at each frame in the function's units (the sum of its magnitudes),
    /// of which a rise must be at least LEVEL_SHARE of the local median.
    static std::vector<PickedFrame> pick(std::span<const float> function, std::span<const float> level, double framesPerSecond);
};

}  // namespace quartet::engine
