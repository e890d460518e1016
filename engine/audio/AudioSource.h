#pragma once
// Plays a clip through the engine's mixer. Deactivating or destroying the source stops it.
#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace quartet::engine {

class AudioSource : public Component {
public:
    /// Takes a voice of the current engine's mixer.
    AudioSource();
    ~AudioSource() override;

    /// The clip play() starts.
    AudioClipPtr clip;
    /// Starts the clip over when it ends.
    bool loop = false;
    /// Gain, 0 (silent) to 1 (as recorded).
    float volume = 1;
    /// The mixer's bus the clip plays on, whose gain the player sets.
    AudioBus bus = AudioBus::Effects;
    /// Starts playing when the object is enabled.
    bool playOnAwake = false;

    /// Starts the clip from the beginning.
    void play();
    /// Holds the clip where it is until unPause.
    void pause();
    /// Resumes a paused clip where it stopped.
    void unPause();
    /// Stops the clip and rewinds it to the start.
    void stop();
    /// True while the clip plays: started, not paused, not past the end of a clip that does not loop.
    bool isPlaying() const;
    /// Playback position in seconds: how far the clip has been mixed.
    double time() const;
    /// The position being heard now: the playback position less the audio device's queued latency.
    double playbackTime() const;
    /// Moves the playback position, clamped to the clip.
    void setTime(double seconds);
    /// How fast the clip plays, at once and for every later play: 1 as recorded (the default), 0.5
    /// at half speed, at the clip's own pitch (the mixer stretches it), clamped to the mixer's range.
    void setSpeed(float speed);
    /// The speed set last.
    float speed() const { return speed_; }

    void onEnable() override;
    void onDisable() override;

private:
    int voice_;
    float speed_ = 1;
};

}  // namespace quartet::engine
