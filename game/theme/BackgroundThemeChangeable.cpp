/*
 * Copies the theme colour named by colorkey into the camera's background: directly on start and on
 * a later enable, and through a fade routine when the theme changes.
 */
#include "game/theme/BackgroundThemeChangeable.h"

#include "game/theme/ThemeManager.h"

namespace quartet {

void BackgroundThemeChangeable::start() {
    ThemeChangeble::start();
    mainCam = getComponent<engine::Camera>();
    SetColor();
}

void BackgroundThemeChangeable::ChangeTheme() { startRoutine(StartColorChange(ThemeManager::instance->GetColor(colorkey))); }

void BackgroundThemeChangeable::onEnable() {
    ThemeChangeble::onEnable();
    // Still false at the enable that precedes start(), which leaves the first colour to start().
    if (!isFirstTime) return;
    if (!mainCam) mainCam = getComponent<engine::Camera>();
    SetColor();
}

void BackgroundThemeChangeable::SetColor() {
    if (mainCam && ThemeManager::instance) mainCam->backgroundColor = ThemeManager::instance->GetColor(colorkey);
}

engine::Routine BackgroundThemeChangeable::StartColorChange(engine::Color target) {
    return fadeColor(mainCam, &engine::Camera::backgroundColor, target, lerpSpeed);
}

}  // namespace quartet
