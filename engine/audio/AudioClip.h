#pragma once
// Sound at a rate, with one or two channels, held one of two ways: decoded 16-bit samples (short
// interface sounds) or compressed data that each playing voice decodes as it goes (songs).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioStream.h"

namespace quartet::engine {

class AudioClip {
public:
    /// Opens a fresh decoder at the start of a streamed clip's data; nullptr when it cannot.
    using StreamOpener = std::function<std::unique_ptr<AudioStream>()>;

    /// A clip of decoded interleaved samples.
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
        : name_(std::move(name)), frequency_(frequency > 0 ? frequency : 1), channels_(channels == 2 ? 2 : 1),
          frames_(samples.size() / static_cast<std::size_t>(channels_)), samples_(std::move(samples)) {}
    /// A clip decoded while it plays; frames is its length as the data declares it.
    AudioClip(std::string name, int frequency, int channels, std::size_t frames, StreamOpener open)
        : name_(std::move(name)), frequency_(frequency > 0 ? frequency : 1), channels_(channels == 2 ? 2 : 1), frames_(frames),
          open_(std::move(open)) {}

    /// The clip's name, for the log.
    const std::string& name() const { return name_; }
    /// Sample frames per second.
    int frequency() const { return frequency_; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    /// Number of sample frames (one sample per channel each).
    std::size_t frames() const { return frames_; }
    /// Length in seconds.
    double length() const { return static_cast<double>(frames_) / frequency_; }

    /// True when the clip decodes as it plays rather than holding samples.
    bool streamed() const { return static_cast<bool>(open_); }
    /// A new decoder for one voice of a streamed clip; nullptr for a clip of samples.
    std::unique_ptr<AudioStream> openStream() const { return open_ ? open_() : nullptr; }
    /// One channel of one frame of a clip of samples, as a float in -1..1.
    float sample(std::size_t frame, int channel) const {
        return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel % channels_)] / 32768.0f;
    }

private:
    std::string name_;
    int frequency_;
    int channels_;
    std::size_t frames_;
    std::vector<std::int16_t> samples_;
    StreamOpener open_;
};

/// A clip shared by the sources that play it; clips never change once made.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace quartet::engine
