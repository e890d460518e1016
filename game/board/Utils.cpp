/*
 * Puts a null check in front of the current event system's pointer test.
 */
#include "game/board/Utils.h"

#include "engine/ui/EventSystem.h"

namespace quartet {

bool Utils::IsPointerOverUIObject(engine::Vec2 screenPos) {
    const engine::EventSystem* system = engine::EventSystem::current();
    return system && system->isPointerOver(screenPos);
}

}  // namespace quartet
