#include "game/theme/ThemeManager.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace quartet {

void ThemeManager::awake() { bindInstance(instance); }

void ThemeManager::start() {
    if (themeList.empty()) {
        engine::logWarning("no colour themes are set: every theme colour reads as opaque black");
        return;
    }
    if (!isTheme(colorThemeIndex)) {
        engine::logWarning("colour theme " + std::to_string(colorThemeIndex) + " does not exist; the first theme is shown");
        colorThemeIndex = 0;
    }
    usedIndex.push_back(colorThemeIndex);
}

void ThemeManager::update() { themeTimer += engine::time().deltaTime(); }

void ThemeManager::ChangeColor() {
    // With no theme there is nothing to switch to: any index would name no theme.
    if (themeList.empty()) return;
    if (std::ssize(usedIndex) >= themeCount()) usedIndex.clear();
    do {
        randomizer = engine::random().range(0, themeCount());
    } while (std::ranges::find(usedIndex, randomizer) != usedIndex.end());
    usedIndex.push_back(randomizer);
    colorThemeIndex = randomizer < themeCount() ? randomizer : 0;
    themeTimer = 0;
    onColorChangedEvent.invoke();
}

void ThemeManager::RestartColorChange() {
    // Index 0 names no theme in an empty list, so it may not enter the cycle.
    if (themeList.empty()) return;
    colorThemeIndex = 0;
    usedIndex.push_back(0);
    themeTimer = 0;
    onColorChangedEvent.invoke();
}

engine::Color ThemeManager::GetColor(const std::string& key) const { return colorIn(colorThemeIndex, key); }

engine::Color ThemeManager::GetPreviousColor(const std::string& key) const {
    // Only a theme in the list has a theme before it.
    if (!isTheme(colorThemeIndex)) return engine::Color::BLACK;
    return colorIn(colorThemeIndex == 0 ? themeCount() - 1 : colorThemeIndex - 1, key);
}

engine::Color ThemeManager::colorIn(int themeIndex, const std::string& key) const {
    if (!isTheme(themeIndex)) return engine::Color::BLACK;
    for (const ColorData& entry : themeList[themeIndex].colorData)
        if (entry.colorName == key) return entry.color;
    return engine::Color::BLACK;
}

}  // namespace quartet
