/*
 * Keeps the first instance across scene loads; a duplicate returns before it can rebind the
 * instance or touch the log.
 */
#include "game/common/GFW_Variables.h"

#include "engine/core/Engine.h"

namespace quartet {

void GFW_Variables::awake() {
    engine::Engine& e = engine::Engine::current();
    if (instance) {
        e.destroy(gameObject());
        return;
    }
    bindInstance(instance);
    e.log().addSecret(AUTH_KEY);
    e.log().setEnabled(PRINT_DEBUG_LOG);
    gameObject().dontDestroyOnLoad();
}

}  // namespace quartet
