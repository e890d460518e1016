#pragma once
// Ogg Vorbis data made in the test with the engine's encoder: a steady tone per channel (the
// right channel a fifth above the left), with as much hiss as asked for (hiss needs many more
// bytes, so the data spans many pages), encoded a block at a time as long audio must be.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/OggVorbisEncoder.h"

namespace quartet::testing {

inline std::vector<unsigned char> encodedTone(double seconds, int frequency, int channels, double pitch, float quality,
                                              double hiss = 0) {
    auto encoder = engine::OggVorbisEncoder::create(frequency, channels, quality);
    if (!encoder) return {};
    constexpr int BLOCK = 4096;
    const auto total = static_cast<long>(seconds * frequency);
    std::vector<float> block;
    std::uint32_t noise = 12345;
    for (long first = 0; first < total; first += BLOCK) {
        const long n = std::min<long>(BLOCK, total - first);
        block.assign(static_cast<std::size_t>(n * channels), 0.0f);
        for (long f = 0; f < n; ++f)
            for (int c = 0; c < channels; ++c) {
                const double t = static_cast<double>(first + f) / frequency;
                noise = noise * 1664525u + 1013904223u;
                const double white = static_cast<double>(noise >> 8) / (1u << 23) - 1.0;
                block[static_cast<std::size_t>(f * channels + c)] =
                    static_cast<float>(0.5 * std::sin(6.283185307179586 * pitch * (c == 0 ? 1.0 : 1.5) * t) + hiss * white);
            }
        (*encoder)->write(block);
    }
    return (*encoder)->finish();
}

}  // namespace quartet::testing
