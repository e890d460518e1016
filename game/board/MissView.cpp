#include "game/board/MissView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/board/Home.h"
#include "game/board/SingleTileGenerator.h"

namespace quartet {

namespace {

void collectSprites(engine::GameObject& o, std::vector<engine::SpriteRenderer*>& out) {
    if (auto* renderer = o.getComponent<engine::SpriteRenderer>()) out.push_back(renderer);
    for (engine::Transform* child : o.transform().children()) collectSprites(child->gameObject(), out);
}

float smoothstep(float t) {
    const float x = std::clamp(t, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

}  // namespace

void MissView::awake() { bindInstance(instance); }

void MissView::Show(engine::GameObject& tile) {
    if (showing_) return;
    showing_ = true;
    tile_ = engine::ObjectRef(tile);
    tints_.clear();
    std::vector<engine::SpriteRenderer*> sprites;
    collectSprites(tile, sprites);
    for (engine::SpriteRenderer* s : sprites) tints_.push_back({engine::ComponentRef<engine::SpriteRenderer>(*s), s->color});
    startRoutine(ShowMiss());
}

// Every step looks at the board once its frame is over, so the camera is back before the first
// frame of play takes any input or draws.
engine::Routine MissView::ShowMiss() {
    // 1. The board halts when the miss is handled (without the menu, a little later).
    while (playing()) co_await engine::endOfFrame();
    // 2. Ease down to the tile and flash it while the board is halted.
    restY_ = transform().localPosition().y;
    const float drop = dropToShow();
    float shown = 0;
    while (!playing()) {
        shown += engine::time().unscaledDeltaTime();
        lower(drop * smoothstep(shown / easeSeconds));
        flash(shown >= flashingSeconds || static_cast<int>(shown / blinkSeconds) % 2 == 0);
        co_await engine::endOfFrame();
    }
    // 3. Play goes on: the camera and the tile are as they were.
    putBack();
}

bool MissView::playing() {
    const SingleTileGenerator* generator = SingleTileGenerator::instance;
    return Home::instance && Home::instance->started && generator && !generator->gamePaused;
}

// How far the camera must go down for the tile's bottom to show, with a margin below it.
float MissView::dropToShow() const {
    const engine::Camera* camera = getComponent<engine::Camera>();
    if (!tile_ || !camera) return 0;
    const float viewBottom = camera->visibleBounds().min().y;
    return std::max(0.0f, viewBottom - (tile_->transform().position().y - margin));
}

void MissView::lower(float drop) {
    engine::Vec3 p = transform().localPosition();
    p.y = restY_ - drop;
    transform().setLocalPosition(p);
}

void MissView::flash(bool red) {
    for (const Tint& t : tints_)
        if (t.renderer) t.renderer->color = red ? flashColor : t.color;
}

void MissView::putBack() {
    lower(0);
    flash(false);
    tints_.clear();
    tile_ = nullptr;
    showing_ = false;
}

}  // namespace quartet
