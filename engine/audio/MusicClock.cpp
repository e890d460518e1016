#include "engine/audio/MusicClock.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"

namespace quartet::engine {

std::optional<double> MusicClock::frameSeconds(double wallSeconds) {
    AudioSource* song = source_.get();
    if (!enabled_ || !song || !song->isPlaying()) {
        locked_ = false;
        return std::nullopt;
    }
    if (!mixer_.deviceHeard()) {
        // The mixer moves the song on in silence by the frame's clamped wall time; counting along,
        // the lock takes up from where it is, gap and all, once a device plays the song again.
        if (locked_) songTime_ += std::clamp(wallSeconds, 0.0, Time::MAXIMUM_DELTA_TIME);
        return std::nullopt;
    }
    const double heard = song->playbackTime();
    if (!locked_ || heard < songTime_ - REWIND_SECONDS) {
        locked_ = true;
        songTime_ = heard;
        return std::nullopt;
    }
    // The wall clock predicts the frame; the heard position corrects the prediction.
    const double wall = std::max(0.0, wallSeconds);
    const double gap = heard - (songTime_ + wall);
    double seconds = wall;
    if (std::abs(gap) > MAX_GAP_SECONDS) seconds = heard - songTime_;
    else if (std::abs(gap) > STEADY_SECONDS) seconds += gap * std::min(1.0, wall / CORRECTION_SECONDS);
    seconds = std::max(seconds, 0.0);
    songTime_ += seconds;
    return seconds;
}

}  // namespace quartet::engine
