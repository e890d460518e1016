#pragma once
// The sound card: SDL's audio device in 32-bit float, pulling the engine's mixer block by block on
// SDL's audio thread. It asks for 48 kHz stereo in small blocks, takes what the device gives and
// tells the mixer the format it got and how long mixed sound waits before it is heard.
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Result.h"

namespace quartet::sdl {

/// What the device is asked for.
struct AudioDeviceOptions {
    /// Sample frames per second.
    int frequency = 48000;
    /// 1 or 2.
    int channels = 2;
    /// Sample frames per block: small for a short delay, large enough not to run dry.
    int bufferFrames = 512;
    /// SDL's dummy driver: no sound card needed (tests).
    bool dummy = false;
};

class AudioDevice {
public:
    /// Opens the device and starts it pulling the mixer; an error says why there is no sound.
    static engine::Result<std::unique_ptr<AudioDevice>> open(engine::AudioMixer& mixer, const AudioDeviceOptions& options = {});
    /// Stops pulling and closes the device.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Sample frames per second the device plays.
    int frequency() const { return frequency_; }
    /// Channels the device plays.
    int channels() const { return channels_; }
    /// Sample frames per block the device pulls.
    int bufferFrames() const { return bufferFrames_; }
    /// Seconds between mixing a sample and hearing it: the block SDL fills plus the one playing.
    double latency() const;
    /// Blocks pulled so far.
    long blocksPulled() const;

private:
    struct Device;
    AudioDevice(std::unique_ptr<Device> device, int frequency, int channels, int bufferFrames);

    std::unique_ptr<Device> device_;
    int frequency_;
    int channels_;
    int bufferFrames_;
};

}  // namespace quartet::sdl
