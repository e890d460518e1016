#pragma once
// Decoded sound: interleaved 16-bit samples at a rate, with one or two channels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quartet::engine {

class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
        : name_(std::move(name)), frequency_(frequency > 0 ? frequency : 1), channels_(channels == 2 ? 2 : 1),
          samples_(std::move(samples)) {}

    const std::string& name() const { return name_; }
    /// Sample frames per second.
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Number of sample frames (one sample per channel each).
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    /// Length in seconds.
    double length() const { return static_cast<double>(frames()) / frequency_; }
    /// One channel of one frame, as a float in -1..1.
    float sample(std::size_t frame, int channel) const {
        return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel % channels_)] / 32768.0f;
    }

private:
    std::string name_;
    int frequency_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace quartet::engine
