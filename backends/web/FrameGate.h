#pragma once
// The browser calls for a frame at the display's rate (60, 90, 120, 144 Hz ...), but the game's
// frames run at its target rate, since hold points are paid per frame and must not grow on a fast
// display. The gate lets a call run a frame when the next frame is due, or falls due nearer this
// call than the next one (within half a display period); otherwise the call is skipped. A frame
// that came late does not make the following ones hurry to catch up.
namespace quartet::web {

class FrameGate {
public:
    /// Whether the call at now (seconds) runs a frame, at framesPerSecond (1 or more).
    bool due(double now, int framesPerSecond);

private:
    double next_ = 0;           // when the next frame is due
    double lastCall_ = 0;       // the previous call
    double displayPeriod_ = 0;  // the shortest gap between calls seen so far
    bool started_ = false;
};

}  // namespace quartet::web
