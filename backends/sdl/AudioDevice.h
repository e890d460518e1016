#pragma once
// The sound card: SDL's audio device in 32-bit float, pulling the engine's mixer block by block on
// SDL's audio thread. It asks for 48 kHz stereo in blocks of 256 frames (5.3 ms), or of 512 where
// the device refuses those, takes what the device gives and tells the mixer the format it got, how
// long mixed sound waits before it is heard, and that a device pulls it.
#include <memory>

#include "backends/sdl/AudioOutput.h"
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
    int bufferFrames = 256;
    /// The block asked for when the device cannot be opened with bufferFrames.
    int fallbackBufferFrames = 512;
    /// SDL's dummy driver: no sound card needed (tests).
    bool dummy = false;
};

class AudioDevice : public AudioOutput {
public:
    /// Opens the device and starts it pulling the mixer; an error says why there is no sound.
    static engine::Result<std::unique_ptr<AudioDevice>> open(engine::AudioMixer& mixer, const AudioDeviceOptions& options = {});
    /// Stops pulling and closes the device; the mixer hears that none pulls it any more.
    ~AudioDevice() override;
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
    /// True once SDL has stopped the device because it went away.
    bool lost() const override;

private:
    struct Device;
    AudioDevice(std::unique_ptr<Device> device, int frequency, int channels, int bufferFrames);

    std::unique_ptr<Device> device_;
    int frequency_;
    int channels_;
    int bufferFrames_;
};

}  // namespace quartet::sdl
