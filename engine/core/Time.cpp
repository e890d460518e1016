#include "engine/core/Time.h"

#include <algorithm>

namespace quartet::engine {

namespace {
constexpr double SMOOTHING = 0.2;             // weight of the newest frame in the smoothed time
constexpr double FIXED_STEP_TOLERANCE = 1e-9;  // fifty 0.02 s steps must fit in 1 s of frames
}  // namespace

void Time::beginFrame(double realSeconds, FrameClock clock) {
    ++frameCount_;
    clock_ = clock;
    unscaledDeltaTime_ = clock == FrameClock::Music ? std::max(realSeconds, 0.0) : std::clamp(realSeconds, 0.0, MAXIMUM_DELTA_TIME);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * SMOOTHING;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    fixedPending_ += deltaTime_;
}

bool Time::takeFixedStep() {
    if (fixedPending_ + FIXED_STEP_TOLERANCE < FIXED_DELTA_TIME) return false;
    fixedPending_ -= FIXED_DELTA_TIME;
    return true;
}

}  // namespace quartet::engine
