/*
 * Orders one frame's steps: runFrame() draws the picture that present() then shows.
 */
#include "engine/core/Backend.h"

namespace quartet::engine {

void Backend::frame(double wallSeconds) {
    followDevices(wallSeconds);
    engine_.runFrame(wallSeconds);
    present();
}

}  // namespace quartet::engine
