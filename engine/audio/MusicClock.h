#pragma once
// Locks the frame clock to the song. While the named source plays, a frame lasts as long as the
// song advanced on the audio device: the wall clock predicts it, the heard position corrects it,
// and the result never runs backwards and is not clamped, so a stall cannot leave the game behind
// the music. Otherwise (no source, the song paused or ended, no device heard, the lock off) the
// wall clock rules. Without a device the mixer moves the song on in silence and the lock counts
// along, so it holds again, and closes what gap there was, once a device plays the song.
// An offset keeps the frame clock that far behind the heard song (ahead when negative): a song
// that starts makes the clock hold still (or leap) by it once; a song that resumes keeps the lag.
// A song played at another speed (AudioSource::setSpeed) is followed in its own seconds, and a
// frame lasts the wall time that stretch of song took: at half speed a second of song is a frame
// time of two seconds, so a time scale of the same speed keeps the game on the song.
#include <optional>

#include "engine/audio/AudioSource.h"

namespace quartet::engine {

class AudioMixer;

class MusicClock {
public:
    /// Gaps smaller than this are the device's block rhythm, not drift, and are left alone.
    static constexpr double STEADY_SECONDS = 0.001;
    /// A gap is closed over about this much time, smoothing the device's block steps away.
    static constexpr double CORRECTION_SECONDS = 0.2;
    /// A gap wider than this is closed at once: forward by jumping to the song, backward by holding still.
    static constexpr double MAX_GAP_SECONDS = 0.05;
    /// A song that moved back by more than this was sought or looped: the clock locks afresh.
    static constexpr double REWIND_SECONDS = 0.5;

    /// A clock over the mixer that plays the songs (it says whether a device is heard).
    explicit MusicClock(const AudioMixer& mixer) : mixer_(mixer) {}

    /// Names the audio source whose song drives the frame clock; an empty reference frees the clock.
    void setSource(ComponentRef<AudioSource> source) {
        source_ = std::move(source);
        fresh_ = true;
    }
    /// The source named last (empty once it is destroyed).
    const ComponentRef<AudioSource>& source() const { return source_; }
    /// Switches the lock on or off (on by default); off, every frame follows the wall clock.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// How far behind the heard song the clock runs, in seconds (0 by default; negative runs ahead).
    void setOffset(double seconds) { offset_ = seconds; }
    /// The offset set last.
    double offset() const { return offset_; }

    /// Measures one frame from the wall seconds the backend saw: the seconds it lasted by the song
    /// while locked, or nothing when the wall clock rules (also on the frame the lock takes hold).
    std::optional<double> frameSeconds(double wallSeconds);

private:
    const AudioMixer& mixer_;
    ComponentRef<AudioSource> source_;
    bool enabled_ = true;
    bool locked_ = false;
    bool fresh_ = false;   // the source was named since the last lock: its song starts now
    double offset_ = 0;
    double songTime_ = 0;  // the song position the clock has reached, in seconds
};

}  // namespace quartet::engine
