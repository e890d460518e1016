#include "game/board/FpsCounter.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"

namespace quartet {

namespace {
constexpr float SMOOTHING = 0.1f;  // weight of the newest frame
}

void FpsCounter::update() {
    // Real frame time: the readout stays meaningful while the game is paused.
    const float dt = engine::time().unscaledDeltaTime();
    if (dt <= 0) return;
    smoothed_ = smoothed_ == 0 ? dt : smoothed_ + (dt - smoothed_) * SMOOTHING;
    if (readout) readout->text = std::to_string(static_cast<int>(std::lround(1.0f / smoothed_))) + " FPS";
}

}  // namespace quartet
