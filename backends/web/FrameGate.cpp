/*
 * Keeps a schedule in next_, advanced by whole periods so that small timing errors do not add up.
 */
#include "backends/web/FrameGate.h"

#include <algorithm>

namespace quartet::web {

bool FrameGate::due(double now, int framesPerSecond) {
    const double period = 1.0 / std::max(framesPerSecond, 1);
    if (!started_) {
        started_ = true;
        lastCall_ = now;
        next_ = now + period;
        return true;
    }
    const double gap = now - lastCall_;
    lastCall_ = now;
    if (gap > 0) displayPeriod_ = displayPeriod_ > 0 ? std::min(displayPeriod_, gap) : gap;
    // On a 120 Hz display at 60 frames, 8.3 + 4.2 ms falls short of 16.7 and is skipped; the next
    // call runs.
    if (now + displayPeriod_ / 2 < next_) return false;
    next_ += period;
    // More than a frame behind: count again from now.
    if (next_ < now) next_ = now + period;
    return true;
}

}  // namespace quartet::web
