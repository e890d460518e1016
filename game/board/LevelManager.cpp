/*
 * Copies the set at currIndex in awake and switches the objects in start, so an index outside the
 * list leaves levelManagerData unchanged and every set hidden.
 */
#include "game/board/LevelManager.h"

#include <string>

#include "engine/core/Engine.h"

namespace quartet {

void LevelManager::awake() {
    bindInstance(instance);
    if (currIndex < 0 || currIndex >= static_cast<int>(levelManagerDataList.size())) {
        engine::logWarning("visual set " + std::to_string(currIndex) + " does not exist; " +
                           std::to_string(levelManagerDataList.size()) + " are prepared");
        return;
    }
    levelManagerData = levelManagerDataList[static_cast<std::size_t>(currIndex)];
}

void LevelManager::start() {
    engine::log(std::to_string(currIndex));
    // An object listed in two sets ends up as the later set leaves it, so sets should not share
    // objects.
    for (std::size_t i = 0; i < levelManagerDataList.size(); ++i)
        for (const engine::ObjectRef& object : levelManagerDataList[i].levelObjects)
            if (object) object->setActive(static_cast<int>(i) == currIndex);
}

}  // namespace quartet
