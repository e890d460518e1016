/*
 * Sets the sibling CanvasScaler's match from the screen's height-to-width ratio on every update;
 * the scaler itself notices the change.
 */
#include "game/board/AutoCanvasScaler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasScaler.h"

namespace quartet {

void AutoCanvasScaler::awake() { apply(); }

void AutoCanvasScaler::update() { apply(); }

void AutoCanvasScaler::apply() {
    engine::CanvasScaler* scaler = getComponent<engine::CanvasScaler>();
    if (!scaler) return;
    const engine::Screen& screen = engine::engine().screen();
    const float r = static_cast<float>(screen.height()) / static_cast<float>(screen.width());
    // With bounds 1 and 2, a ratio of 1.5 gives 0.5. Equal bounds would divide by zero.
    scaler->matchWidthOrHeight = minMatch == maxMatch ? 0.0f : std::clamp((r - minMatch) / (maxMatch - minMatch), 0.0f, 1.0f);
}

}  // namespace quartet
