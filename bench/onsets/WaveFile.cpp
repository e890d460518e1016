/*
 * Writes samples as a WAV file with a 44-byte header and 16-bit data, and gives the same samples
 * rounded the same way, both through toSample().
 */
#include "bench/onsets/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace quartet::bench {

namespace {

// Clamping first keeps the result within 16 bits; -1 becomes -32767, so the scale is the same on
// both sides of zero.
std::int16_t toSample(float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

// Lowest byte first, as RIFF requires, whatever the machine's own byte order.
void put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xff));
}
void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}

}  // namespace

bool WaveFile::write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
    std::ofstream out(path, std::ios::binary);
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 1000 samples make 2000 data bytes, 2036 here and
    // a file of 2044.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (float v : samples) put16(out, static_cast<std::uint16_t>(toSample(v)));
    return static_cast<bool>(out);
}

std::vector<float> WaveFile::quantised(const std::vector<float>& samples) {
    std::vector<float> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float v) { return toSample(v) / 32767.0f; });
    return out;
}

}  // namespace quartet::bench
