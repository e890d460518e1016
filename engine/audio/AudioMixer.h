#pragma once
// Mixes every playing voice into the output a backend pulls from its audio thread. The game
// side (audio sources, main thread) and the backend side share the voices under one lock;
// mix() holds it only while it mixes one block.
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace quartet::engine {

class AudioMixer {
public:
    /// The device format; the backend sets it once it has opened its device.
    void setOutputFormat(int frequency, int channels);
    int outputFrequency() const;
    int outputChannels() const;

    /// A new silent voice; audio sources own one each.
    int createVoice();
    void removeVoice(int voice);

    /// Starts a clip from the beginning.
    void play(int voice, AudioClipPtr clip, bool loop, float volume);
    void pause(int voice);
    void unpause(int voice);
    void stop(int voice);
    void setLoop(int voice, bool loop);
    void setVolume(int voice, float volume);
    /// Playing and not paused, and not past the end of a clip that does not loop.
    bool isPlaying(int voice) const;
    /// Playback position in seconds.
    double time(int voice) const;
    /// Moves the playback position, clamped to the clip.
    void setTime(int voice, double seconds);

    /// Backend side: adds every playing voice into out (interleaved floats, frames × channels).
    void mix(float* out, int frames);

private:
    struct Voice {
        AudioClipPtr clip;
        double position = 0;  // in clip frames
        bool playing = false;
        bool paused = false;
        bool loop = false;
        float volume = 1;
    };

    mutable std::mutex mutex_;
    std::unordered_map<int, Voice> voices_;
    int nextVoice_ = 1;
    int frequency_ = 48000;
    int channels_ = 2;
};

}  // namespace quartet::engine
