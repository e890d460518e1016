/*
 * Shapes a frame with a precomputed window, runs KissFFT's real transform on it and writes out the
 * lengths of the complex bins. Calls on one object share its work buffers, so they must not
 * overlap.
 */
#include "engine/audio/ShortTimeSpectrum.h"

#include <kiss_fftr.h>

#include <cassert>
#include <cmath>
#include <numbers>

namespace quartet::engine {

// The transform writes its complex values straight into a float vector, which relies on each being
// one pair of floats.
static_assert(sizeof(kiss_fft_cpx) == 2 * sizeof(float), "KissFFT is built for floats");

void ShortTimeSpectrum::ConfigFree::operator()(kiss_fftr_state* config) const { kiss_fftr_free(config); }

ShortTimeSpectrum::ShortTimeSpectrum(int size)
    : size_(size), config_(kiss_fftr_alloc(size, 0, nullptr, nullptr)), window_(static_cast<std::size_t>(size)),
      shaped_(static_cast<std::size_t>(size)), spectrum_(2 * static_cast<std::size_t>(bins())) {
    assert(size >= 2 && size % 2 == 0 && config_ && "a transform of an even size");
    // A Hann window, scaled so that a full-scale sine reads as 1 at its bin.
    const double scale = 4.0 / size;
    // A full-scale sine sums to size / 2 at its bin, and the window's mean of one half makes that
    // size / 4, hence the scale of 4 / size.
    for (int i = 0; i < size; ++i)
        window_[static_cast<std::size_t>(i)] = static_cast<float>(scale * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / size)));
}

ShortTimeSpectrum::~ShortTimeSpectrum() = default;

void ShortTimeSpectrum::magnitudes(std::span<const float> frame, std::span<float> out) {
    assert(frame.size() == shaped_.size() && out.size() <= static_cast<std::size_t>(bins()) && "a frame of size() samples");
    for (std::size_t i = 0; i < shaped_.size(); ++i) shaped_[i] = frame[i] * window_[i];
    kiss_fftr(config_.get(), shaped_.data(), reinterpret_cast<kiss_fft_cpx*>(spectrum_.data()));
    // A shorter out saves only the square roots; the transform is always whole.
    for (std::size_t k = 0; k < out.size(); ++k) {
        const float re = spectrum_[2 * k], im = spectrum_[2 * k + 1];
        out[k] = std::sqrt(re * re + im * im);
    }
}

}  // namespace quartet::engine
