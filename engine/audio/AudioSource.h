#pragma once
// Plays a clip through the engine's mixer. Deactivating or destroying the source stops it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace quartet::engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;
    /// Starts playing when the object is enabled.
    bool playOnAwake = false;

    /// Starts the clip from the beginning.
    void play();
    void pause();
    /// Resumes a paused clip where it stopped.
    void unPause();
    void stop();
    bool isPlaying() const;
    /// Playback position in seconds: how far the clip has been mixed.
    double time() const;
    /// The position being heard now: the playback position less the audio device's queued latency.
    double playbackTime() const;
    void setTime(double seconds);

    void onEnable() override;
    void onDisable() override;

private:
    int voice_;
};

}  // namespace quartet::engine
