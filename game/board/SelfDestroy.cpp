#include "game/board/SelfDestroy.h"

#include "engine/core/Engine.h"

namespace quartet {

namespace {
constexpr float LIFETIME = 3.0f;
}  // namespace

// Hiding the object stops the pending routine, so each activation gets its own full 3 s.
void SelfDestroy::onEnable() { startRoutine(DestroyLater()); }

void SelfDestroy::DestroyyObject() { gameObject().setActive(false); }

engine::Routine SelfDestroy::DestroyLater() {
    co_await engine::wait(LIFETIME);
    DestroyyObject();
}

}  // namespace quartet
