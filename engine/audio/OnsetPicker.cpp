/*
 * Picks onset frames from an onset function in one forward walk. pick takes sliding medians of the
 * function and of the sound's level, then tests each frame against a threshold built from them, a
 * mask left by earlier picks, and its neighbours through isPeak. The walk must run in time order,
 * because the mask depends on the picks before it.
 */
#include "engine/audio/OnsetPicker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quartet::engine {

namespace {

// The median of every frame's neighbourhood of `radius` frames on each side, sliding a sorted
// window one frame at a time.
std::vector<float> localMedians(std::span<const float> f, int radius) {
    const int n = static_cast<int>(f.size());
    std::vector<float> medians(f.size());
    std::vector<float> window;
    window.reserve(static_cast<std::size_t>(2 * radius + 1));
    int from = 0, to = 0;  // the window holds f[from, to)
    for (int i = 0; i < n; ++i) {
        // Near the ends the window is cut short: with radius 2, frame 0 sees only f[0, 3). It
        // always holds frame i, so it is never empty.
        const int wantFrom = std::max(0, i - radius), wantTo = std::min(n, i + radius + 1);
        for (; to < wantTo; ++to)
            window.insert(std::upper_bound(window.begin(), window.end(), f[static_cast<std::size_t>(to)]), f[static_cast<std::size_t>(to)]);
        for (; from < wantFrom; ++from) window.erase(std::lower_bound(window.begin(), window.end(), f[static_cast<std::size_t>(from)]));
        medians[static_cast<std::size_t>(i)] = window[window.size() / 2];
    }
    return medians;
}

}  // namespace

bool OnsetPicker::isPeak(std::span<const float> f, int i, int radius) {
    const int n = static_cast<int>(f.size());
    const float v = f[static_cast<std::size_t>(i)];
    for (int j = std::max(0, i - radius); j < std::min(n, i + radius + 1); ++j) {
        const float w = f[static_cast<std::size_t>(j)];
        // Of equal values on a plateau the first one is the peak.
        if (w > v || (w == v && j < i)) return false;
    }
    return true;
}

std::vector<PickedFrame> OnsetPicker::pick(std::span<const float> function, std::span<const float> level, double framesPerSecond) {
    std::vector<PickedFrame> picked;
    if (function.empty()) return picked;
    const double mean = std::accumulate(function.begin(), function.end(), 0.0) / static_cast<double>(function.size());
    // Silence has no onsets. For a non-negative function, the mean's share keeps the threshold
    // above zero from here on, so the strength can be divided by it.
    if (mean <= 0) return picked;
    const int radius = static_cast<int>(std::lround(MEDIAN_SECONDS * framesPerSecond));
    const std::vector<float> medians = localMedians(function, radius);
    const std::vector<float> levels = localMedians(level, radius);
    const int spacing = std::max(1, static_cast<int>(std::lround(MIN_SPACING_SECONDS * framesPerSecond)));
    const double fade = std::exp(-1 / (MASK_SECONDS * framesPerSecond));
    double mask = 0;
    // The mask fades in the loop header so that frames skipped by continue fade it too.
    for (int i = 0; i < static_cast<int>(function.size()); ++i, mask *= fade) {
        const auto at = static_cast<std::size_t>(i);
        const float threshold = std::max(MEDIAN_FACTOR * medians[at] + MEAN_SHARE * static_cast<float>(mean), LEVEL_SHARE * levels[at]);
        const float value = function[static_cast<std::size_t>(i)];
        // An onset of height 8 demands more than 2 just after it, and about 0.74 a quarter second
        // later.
        if (value <= threshold || value <= MASK_SHARE * mask || !isPeak(function, i, spacing)) continue;
        picked.push_back({i, value / threshold});
        // A weaker onset must not lower what a stronger one still masks.
        mask = std::max(mask, static_cast<double>(value));
    }
    return picked;
}

}  // namespace quartet::engine
