#include "game/theme/ThemeChangeble.h"

#include "game/theme/ThemeManager.h"

namespace quartet {

// The manager is a scene requirement; without one the component simply follows nothing.

void ThemeChangeble::start() {
    isFirstTime = true;
    if (ThemeManager::instance) ThemeManager::instance->onColorChangedEvent.add(this, &ThemeChangeble::ChangeTheme);
}

void ThemeChangeble::onEnable() {
    if (isFirstTime && ThemeManager::instance)
        ThemeManager::instance->onColorChangedEvent.add(this, &ThemeChangeble::ChangeTheme);
}

void ThemeChangeble::onDisable() {
    if (ThemeManager::instance) ThemeManager::instance->onColorChangedEvent.remove(this, &ThemeChangeble::ChangeTheme);
}

}  // namespace quartet
