#pragma once
// Mixes every playing voice into the output a backend pulls from its audio thread. The game
// side (audio sources, main thread) and the backend side share the voices under one lock;
// mix() holds it only while it mixes one block. A streamed clip decodes inside mix(), a window
// at a time, with a decoder of its voice's own; decoders are opened and moved on the caller's
// thread, outside the lock, so the audio thread never waits for one to be set up.
// Sounds move on even when no device plays them: while none is open, or the open one has pulled
// nothing for STALL_SECONDS, the frame side mixes the frame's wall time itself and drops it, so a
// run goes on in silence and a device that comes back picks the song up where the game is.
// Each voice plays on a bus, music or effects, whose gain the player sets for all its voices at once.
// A voice set to another speed than 1 plays its clip through a time stretch, so it keeps its pitch.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/TimeStretch.h"

namespace quartet::engine {

class AudioMixer {
public:
    /// A device that has pulled nothing for this long has stalled: sounds then move on without it.
    static constexpr double STALL_SECONDS = 0.5;
    /// The range of a voice's speed.
    static constexpr float MIN_SPEED = 0.25f;
    static constexpr float MAX_SPEED = 4.0f;

    /// The device format; the backend sets it once it has opened its device.
    void setOutputFormat(int frequency, int channels);
    /// Sample frames per second of the output.
    int outputFrequency() const;
    /// Channels of the output: 1 or 2.
    int outputChannels() const;
    /// The backend's estimate of how long mixed audio waits in its queue before it is heard.
    void setOutputLatency(double seconds);
    double outputLatency() const;
    /// Backend side: a device now pulls the mix (true), or none does any more (false: closed or lost).
    void setDeviceOpen(bool open);
    /// True while an open device pulls the mix, so playing voices move on as they are heard.
    bool deviceHeard() const;
    /// Frame side, once a frame: the wall seconds the frame lasted. While no device is heard, mixes
    /// that much itself and drops it, so sounds move on in silence.
    void followWallClock(double seconds);

    /// A new silent voice; audio sources own one each.
    int createVoice();
    /// Stops and forgets a voice.
    void removeVoice(int voice);

    /// Starts a clip from the beginning.
    void play(int voice, AudioClipPtr clip, bool loop, float volume);
    /// Holds the voice where it is until unpause.
    void pause(int voice);
    /// Resumes a paused voice where it stopped.
    void unpause(int voice);
    /// Stops the voice and rewinds it to the start.
    void stop(int voice);
    /// The bus the voice plays on (effects until set).
    void setBus(int voice, AudioBus bus);
    /// How fast the voice plays its clip: 1 as recorded (until set), 0.5 at half speed, at the
    /// clip's own pitch (TimeStretch); clamped to MIN_SPEED..MAX_SPEED.
    void setSpeed(int voice, float speed);
    /// The gain of every voice on a bus, 0 (silent) to 1 (as the voices set it); it applies from the next block.
    void setBusVolume(AudioBus bus, float volume);
    /// The bus's gain.
    float busVolume(AudioBus bus) const;
    /// Playing and not paused, and not past the end of a clip that does not loop.
    bool isPlaying(int voice) const;
    /// Playback position in seconds: how far the voice has been mixed.
    double time(int voice) const;
    /// The position being heard now: the playback position less what the output latency holds of
    /// the clip at the voice's speed, never below 0.
    double playbackTime(int voice) const;
    /// Moves the playback position, clamped to the clip.
    void setTime(int voice, double seconds);

    /// Backend side: adds every playing voice into out (interleaved floats, frames × channels).
    void mix(float* out, int frames);

private:
    // A streamed voice's decoder and the decoded frames it is playing through.
    struct Stream {
        std::unique_ptr<AudioStream> decoder;
        std::vector<float> window;  // interleaved, clip channels
        std::size_t first = 0;      // clip frame held at the window's start
        std::size_t count = 0;      // frames held
        bool ended = false;         // the decoder has nothing more after the window
    };

    struct Voice {
        AudioClipPtr clip;
        std::unique_ptr<Stream> stream;
        double position = 0;  // in clip frames
        bool playing = false;
        bool paused = false;
        bool loop = false;
        float volume = 1;
        float speed = 1;
        AudioBus bus = AudioBus::Effects;
        // At a speed other than 1: the stretch the clip plays through, the two stretched frames the
        // output lies between, and where between them (in stretched frames).
        std::unique_ptr<TimeStretch> stretch;
        std::array<float, 2> stretchedBefore{};
        std::array<float, 2> stretchedAfter{};
        double stretchedPhase = 0;
    };

    static std::unique_ptr<Stream> openStream(const AudioClip& clip, std::size_t frame);
    static std::size_t playableFrames(const Voice& v);
    static bool readFrames(Voice& v, std::size_t i, float* a, float* b);
    static bool readStreamFrames(Voice& v, std::size_t i, float* a, float* b);
    static void refill(Stream& s, std::size_t i, int channels);
    static void restartStretch(Voice& v);
    static bool nextStretchedFrame(Voice& v);
    void mixStretched(Voice& v, float gain, float* out, int frames);
    void addFrame(float* frame, float left, float right) const;
    void mixVoices(float* out, int frames);
    void mixVoice(Voice& v, float gain, float* out, int frames);
    bool heard() const { return deviceOpen_ && quietSeconds_ <= STALL_SECONDS; }

    mutable std::mutex mutex_;
    std::unordered_map<int, Voice> voices_;
    std::array<float, 2> busVolumes_{1, 1};  // by AudioBus
    int nextVoice_ = 1;
    int frequency_ = 48000;
    int channels_ = 2;
    double latency_ = 0;
    bool deviceOpen_ = false;
    bool pulled_ = false;         // the device pulled since the frame side last looked
    double quietSeconds_ = 0;     // wall seconds since the device last pulled
    double silentFrames_ = 0;     // output frames due to be mixed silently, not yet whole
    std::vector<float> silence_;  // where silent mixing goes
};

}  // namespace quartet::engine
