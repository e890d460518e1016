/*
 * Scales the Canvas on the same object. update compares the screen size and the scaler's fields
 * with the inputs recorded in applied_, and apply records new ones before writing the scale
 * factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace quartet::engine {

namespace {
float scaleFor(float width, float height, Vec2 reference, float match) {
    if (!(reference.x > 0) || !(reference.y > 0)) return 1.0f;
    const float weight = std::isnan(match) ? 0.0f : match;
    // On a 1600x600 screen with an 800x600 reference the logarithms are 1 and 0, so a weight of
    // 0.5 gives 2^0.5, about 1.41.
    return std::exp2(lerp(std::log2(width / reference.x), std::log2(height / reference.y), weight));
}
}  // namespace

void CanvasScaler::awake() { apply(); }

void CanvasScaler::update() {
    const Screen& screen = Engine::current().screen();
    if (Inputs{screen.width(), screen.height(), referenceResolution, matchWidthOrHeight} != applied_) apply();
}

void CanvasScaler::apply() {
    Canvas* canvas = getComponent<Canvas>();
    if (!canvas) return;  // nothing recorded, so a canvas added later is scaled at the next update
    const Screen& screen = Engine::current().screen();
    applied_ = Inputs{screen.width(), screen.height(), referenceResolution, matchWidthOrHeight};
    canvas->scaleFactor = scaleFor(static_cast<float>(screen.width()), static_cast<float>(screen.height()),
                                   referenceResolution, matchWidthOrHeight);
}

}  // namespace quartet::engine
