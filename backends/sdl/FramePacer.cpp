#include "backends/sdl/FramePacer.h"

#include <algorithm>
#include <thread>

namespace quartet::sdl {

namespace {
// How long before the deadline sleeping gives way to spinning.
constexpr auto SPIN = std::chrono::microseconds(1500);

FramePacer::Clock::duration period(int framesPerSecond) {
    return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / std::max(framesPerSecond, 1)));
}
}  // namespace

double FramePacer::tick(int framesPerSecond) {
    const Clock::time_point now = Clock::now();
    const Clock::duration elapsed = last_ == Clock::time_point{} ? period(framesPerSecond) : now - last_;
    last_ = now;
    return std::chrono::duration<double>(elapsed).count();
}

void FramePacer::waitForNextFrame(int framesPerSecond) {
    const Clock::duration step = period(framesPerSecond);
    const Clock::time_point now = Clock::now();
    due_ = (due_ == Clock::time_point{} ? last_ : due_) + step;
    // More than a frame behind: start counting again from now.
    if (now > due_ + step) due_ = now;
    if (due_ - now > SPIN) std::this_thread::sleep_for(due_ - now - SPIN);
    while (Clock::now() < due_) std::this_thread::yield();
}

}  // namespace quartet::sdl
