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
    // The clock counts in seconds of the song; a song played slower moves on less than the wall
    // clock, and a frame lasts the wall time its stretch of song took.
    const double speed = song->speed();
    if (!mixer_.deviceHeard()) {
        // The mixer moves the song on in silence by the frame's clamped wall time; counting along,
        // the lock takes up from where it is, gap and all, once a device plays the song again.
        if (locked_) songTime_ += std::clamp(wallSeconds, 0.0, Time::MAXIMUM_DELTA_TIME) * speed;
        return std::nullopt;
    }
    const double lag = offset_ * speed;
    const double target = song->playbackTime() - lag;
    const bool rewound = target < songTime_ - REWIND_SECONDS;
    if (!locked_ || rewound) {
        // A song that starts puts the clock where it is heard, and the offset then moves it on.
        songTime_ = fresh_ || rewound ? target + lag : target;
        locked_ = true;
        fresh_ = false;
        return std::nullopt;
    }
    // The wall clock predicts the frame; the heard position corrects the prediction.
    const double wall = std::max(0.0, wallSeconds);
    const double gap = target - (songTime_ + wall * speed);
    double seconds = wall * speed;
    if (std::abs(gap) > MAX_GAP_SECONDS) seconds = target - songTime_;
    else if (std::abs(gap) > STEADY_SECONDS) seconds += gap * std::min(1.0, wall / CORRECTION_SECONDS);
    seconds = std::max(seconds, 0.0);
    songTime_ += seconds;
    return seconds / speed;
}

}  // namespace quartet::engine
