#include "backends/sdl/DesktopLoop.h"

#include <SDL2/SDL.h>

#include "backends/sdl/FramePacer.h"

namespace quartet::sdl {

namespace {
constexpr int REFRESH_TOLERANCE = 2;  // Hz: a 59.94 Hz display counts as 60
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
    bool screenMaySleep = !engine_.application().screenMaySleep();
    while (!engine_.application().quitRequested()) {
        input_.pump();
        if (engine_.application().quitRequested()) break;
        if (engine_.application().screenMaySleep() != screenMaySleep) {
            screenMaySleep = engine_.application().screenMaySleep();
            if (screenMaySleep) SDL_EnableScreenSaver();
            else SDL_DisableScreenSaver();
        }
        const int fps = targetFrameRate();
        engine_.runFrame(pacer.tick(fps));
        renderer_.present();
        if (!displayPaces(fps)) pacer.waitForNextFrame(fps);
    }
}

}  // namespace quartet::sdl
