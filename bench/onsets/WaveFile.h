#pragma once
// Mono 16-bit PCM WAV files, the plainest form every onset tool reads.
#include <filesystem>
#include <vector>

namespace quartet::bench {

class WaveFile {
public:
    /// Writes samples in -1..1 (clipped) at a rate; false when the file cannot be written.
    static bool write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);
    /// The samples as the file holds them: rounded to 16 bits, so every tool hears the same sound.
    static std::vector<float> quantised(const std::vector<float>& samples);
};

}  // namespace quartet::bench
