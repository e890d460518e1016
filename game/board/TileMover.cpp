#include "game/board/TileMover.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/board/Home.h"
#include "game/board/SingleTileGenerator.h"

namespace quartet {

void TileMover::fixedUpdate() {
    const SingleTileGenerator* generator = SingleTileGenerator::instance;
    if (!generator || generator->gamePaused || !Home::instance || !Home::instance->started) return;
    // Toward the point one unit below, never more than one unit per step.
    const float step = std::min(1.0f, generator->moveSpeed * engine::time().smoothDeltaTime());
    engine::Vec3 p = transform().position();
    p.y -= std::max(0.0f, step);
    transform().setPosition(p);
}

}  // namespace quartet
