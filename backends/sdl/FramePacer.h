#pragma once
// Keeps frames to a rate and measures them by the wall clock. Waiting sleeps for most of the time
// left and spins through the last moment, since a sleep may wake a millisecond late; a frame that
// ran late does not make the next ones hurry to catch up.
#include <chrono>

namespace quartet::sdl {

class FramePacer {
public:
    /// The wall clock frames are measured by.
    using Clock = std::chrono::steady_clock;

    /// Wall-clock seconds since the previous call; the first call gives one frame at the given rate.
    double tick(int framesPerSecond);
    /// Waits until the next frame at the given rate is due, counted from the first tick.
    void waitForNextFrame(int framesPerSecond);

private:
    Clock::time_point last_{};
    Clock::time_point due_{};
};

}  // namespace quartet::sdl
