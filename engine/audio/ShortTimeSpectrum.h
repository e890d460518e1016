#pragma once
// Magnitude spectra of short frames of sound on KissFFT's real transform: each frame is shaped by a
// Hann window, transformed, and its magnitudes written out; the window and buffers are made once.
#include <memory>
#include <span>
#include <vector>

struct kiss_fftr_state;

namespace quartet::engine {

class ShortTimeSpectrum {
public:
    /// A transform of `size` samples (even; a power of two is fastest).
    explicit ShortTimeSpectrum(int size);
    ~ShortTimeSpectrum();
    ShortTimeSpectrum(const ShortTimeSpectrum&) = delete;
    ShortTimeSpectrum& operator=(const ShortTimeSpectrum&) = delete;

    /// Samples per frame.
    int size() const { return size_; }
    /// Bins of a spectrum: 0 Hz to half the sample rate.
    int bins() const { return size_ / 2 + 1; }
    /// The magnitudes of the first out.size() bins of one frame of size() samples, windowed; a
    /// full-scale sine at a bin's centre gives about 1 in that bin.
    void magnitudes(std::span<const float> frame, std::span<float> out);

private:
    struct ConfigFree {
        void operator()(kiss_fftr_state* config) const;
    };

    int size_;
    std::unique_ptr<kiss_fftr_state, ConfigFree> config_;
    std::vector<float> window_;
    std::vector<float> shaped_;
    std::vector<float> spectrum_;  // interleaved real and imaginary parts, bins() pairs
};

}  // namespace quartet::engine
