#pragma once
// The frame clock. A frame's real duration is clamped to 1/3 s, unless it was measured by the
// playing song (the music clock), which a stall must not cut; then it is scaled by the time scale.
// Fixed steps of 0.02 s are taken from the scaled time, so none run while the scale is 0.
#include <cstdint>

namespace quartet::engine {

/// Which clock measured a frame: the wall clock (clamped) or the song the frame clock is locked to.
enum class FrameClock { Wall, Music };

class Time {
public:
    /// The longest wall-clock frame the clock accepts, so a stall does not become one huge step.
    static constexpr double MAXIMUM_DELTA_TIME = 1.0 / 3.0;
    /// The length of one fixed step of scaled time.
    static constexpr double FIXED_DELTA_TIME = 0.02;

    /// Scaled seconds of this frame.
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    /// Real seconds of this frame, after the clamp of a wall-clock frame.
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    /// Scaled frame time smoothed over recent frames (for frame readouts).
    float smoothDeltaTime() const { return static_cast<float>(smoothDeltaTime_); }
    /// Scaled seconds since the engine started.
    double time() const { return time_; }
    /// Real seconds since the engine started (the sum of unscaled frame times).
    double unscaledTime() const { return unscaledTime_; }
    /// Frames begun since the engine started; 1 during the first frame.
    std::int64_t frameCount() const { return frameCount_; }

    /// How fast game time runs against real time; 1 is real time.
    float timeScale() const { return static_cast<float>(timeScale_); }
    /// Sets the scale of game time; 0 freezes scaled waits, motion and fixed steps.
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// Starts a frame that lasted the given real seconds, measured by the given clock.
    void beginFrame(double realSeconds, FrameClock clock = FrameClock::Wall);
    /// True when this frame's length followed the song rather than the wall clock.
    bool musicLocked() const { return clock_ == FrameClock::Music; }
    /// Takes one fixed step from the scaled time not yet stepped, if a whole step is there.
    bool takeFixedStep();

private:
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double smoothDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double timeScale_ = 1;
    double fixedPending_ = 0;
    std::int64_t frameCount_ = 0;
    FrameClock clock_ = FrameClock::Wall;
};

}  // namespace quartet::engine
