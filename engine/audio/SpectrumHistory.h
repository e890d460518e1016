#pragma once
// The magnitude spectra of a whole piece kept for measuring its onsets afterwards: every few
// frames, and only the bins up to a few kilohertz, so ten minutes of music take tens of megabytes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace quartet::engine {

struct SpectrumHistory {
    int bins = 0;                   // bins kept of each spectrum, from 0 Hz
    double binHz = 0;               // width of one bin
    double framesPerSecond = 0;     // spectra kept a second
    double firstSeconds = 0;        // the centre of the first kept spectrum's frame
    std::vector<float> magnitudes;  // spectra one after the other

    /// Spectra kept.
    int frames() const { return bins > 0 ? static_cast<int>(magnitudes.size() / static_cast<std::size_t>(bins)) : 0; }
    /// One kept spectrum.
    std::span<const float> frame(int i) const {
        return {magnitudes.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(bins), static_cast<std::size_t>(bins)};
    }
    /// The centre of a kept spectrum's frame, in seconds.
    double secondsOf(int i) const { return firstSeconds + i / framesPerSecond; }
    /// The first kept spectrum whose frame is centred at or after `seconds`, within 0 and frames().
    int frameAtOrAfter(double seconds) const {
        return std::clamp(static_cast<int>(std::ceil((seconds - firstSeconds) * framesPerSecond - 1e-9)), 0, frames());
    }
    /// The last kept spectrum whose frame is centred at or before `seconds`, within -1 and frames() - 1.
    int frameAtOrBefore(double seconds) const {
        return std::clamp(static_cast<int>(std::floor((seconds - firstSeconds) * framesPerSecond + 1e-9)), -1, frames() - 1);
    }
};

}  // namespace quartet::engine
