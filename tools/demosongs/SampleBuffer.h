#pragma once
// Stereo sound as two planes of float samples in -1..1.
#include <cstddef>
#include <vector>

namespace quartet::demosongs {

/// Two channels of equal length at one sample rate.
struct SampleBuffer {
    int sampleRate = 48000;
    std::vector<float> left;
    std::vector<float> right;

    /// Sample frames (one sample per channel each).
    std::size_t frames() const { return left.size(); }
    /// Length in seconds.
    double seconds() const { return static_cast<double>(frames()) / sampleRate; }
};

}  // namespace quartet::demosongs
