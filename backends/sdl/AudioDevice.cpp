#include "backends/sdl/AudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace quartet::sdl {

struct AudioDevice::Device {
    engine::AudioMixer& mixer;
    int channels = 2;
    SDL_AudioDeviceID id = 0;
    std::atomic<long> blocks{0};

    explicit Device(engine::AudioMixer& m) : mixer(m) {}

    // SDL's audio thread: one block of interleaved floats from the mixer.
    static void pull(void* self, Uint8* stream, int bytes) {
        auto& d = *static_cast<Device*>(self);
        const int frames = bytes / static_cast<int>(sizeof(float)) / d.channels;
        d.mixer.mix(reinterpret_cast<float*>(stream), frames);
        d.blocks.fetch_add(1, std::memory_order_relaxed);
    }

    // Opens SDL's default device with blocks of the given size, filling in what it gave; 0 when it refuses.
    SDL_AudioDeviceID openWithBlocks(const AudioDeviceOptions& options, int frames, SDL_AudioSpec& have) {
        SDL_AudioSpec want{};
        want.freq = options.frequency;
        want.format = AUDIO_F32SYS;
        want.channels = static_cast<Uint8>(std::clamp(options.channels, 1, 2));
        want.samples = static_cast<Uint16>(std::clamp(frames, 64, 8192));
        want.callback = &Device::pull;
        want.userdata = this;
        // The rate and block size may differ from the request; the mixer resamples and SDL converts the rest.
        return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    }
};

engine::Result<std::unique_ptr<AudioDevice>> AudioDevice::open(engine::AudioMixer& mixer, const AudioDeviceOptions& options) {
    if (options.dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    else SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return engine::Error{std::string("cannot start SDL audio: ") + SDL_GetError()};
    auto device = std::make_unique<Device>(mixer);
    SDL_AudioSpec have{};
    device->id = device->openWithBlocks(options, options.bufferFrames, have);
    if (device->id == 0 && options.fallbackBufferFrames != options.bufferFrames)
        device->id = device->openWithBlocks(options, options.fallbackBufferFrames, have);
    if (device->id == 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return engine::Error{"cannot open the audio device: " + why};
    }
    device->channels = have.channels;
    const SDL_AudioDeviceID id = device->id;
    std::unique_ptr<AudioDevice> opened(new AudioDevice(std::move(device), have.freq, have.channels, have.samples));
    mixer.setOutputFormat(have.freq, have.channels);
    mixer.setOutputLatency(opened->latency());
    mixer.setDeviceOpen(true);
    SDL_PauseAudioDevice(id, 0);
    return opened;
}

AudioDevice::AudioDevice(std::unique_ptr<Device> device, int frequency, int channels, int bufferFrames)
    : device_(std::move(device)), frequency_(frequency), channels_(channels), bufferFrames_(bufferFrames) {}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(device_->id);
    device_->mixer.setDeviceOpen(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last part of SDL to go frees SDL's own state as well, its error text among it.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

double AudioDevice::latency() const { return frequency_ > 0 ? 2.0 * bufferFrames_ / frequency_ : 0.0; }

long AudioDevice::blocksPulled() const { return device_->blocks.load(std::memory_order_relaxed); }

bool AudioDevice::lost() const { return SDL_GetAudioDeviceStatus(device_->id) == SDL_AUDIO_STOPPED; }

}  // namespace quartet::sdl
