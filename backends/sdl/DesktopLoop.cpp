#include "backends/sdl/DesktopLoop.h"

#include <SDL2/SDL.h>

#include "backends/sdl/FramePacer.h"

namespace quartet::sdl {

namespace {
constexpr int REFRESH_TOLERANCE = 2;  // Hz: a 59.94 Hz display counts as 60
constexpr double QUICK_FRAME = 0.9;   // of a frame's time at the target rate
constexpr int QUICK_FRAMES_TO_DISTRUST = 5;
}  // namespace

int DesktopLoop::targetFrameRate() const {
    const int fps = engine_.application().targetFrameRate();
    return fps > 0 ? fps : DEFAULT_FRAME_RATE;
}

bool DesktopLoop::displayPaces(int framesPerSecond) const {
    const int refresh = window_.refreshRate();
    return window_.vsync() && refresh > 0 && refresh <= framesPerSecond + REFRESH_TOLERANCE;
}

void DesktopLoop::run() {
    FramePacer pacer;
    // Forces the first frame to set the screen saver either way.
    bool screenMaySleep = !engine_.application().screenMaySleep();
    // A display that claims to wait for each frame but does not would let frames run free; after
    // a few frames in a row much quicker than the rate, the loop keeps time itself.
    int quickFrames = 0;
    bool displayKeepsTime = true;
    while (!engine_.application().quitRequested()) {
        takeEvents();
        if (engine_.application().quitRequested()) break;
        if (engine_.application().screenMaySleep() != screenMaySleep) {
            screenMaySleep = engine_.application().screenMaySleep();
            if (screenMaySleep) SDL_EnableScreenSaver();
            else SDL_DisableScreenSaver();
        }
        const int fps = targetFrameRate();
        const double seconds = pacer.tick(fps);
        const bool trusted = displayKeepsTime && displayPaces(fps);
        if (trusted) {
            quickFrames = seconds < QUICK_FRAME / fps ? quickFrames + 1 : 0;
            if (quickFrames >= QUICK_FRAMES_TO_DISTRUST) displayKeepsTime = false;
        }
        frame(seconds);
        if (!trusted) pacer.waitForNextFrame(fps);
    }
}

}  // namespace quartet::sdl
