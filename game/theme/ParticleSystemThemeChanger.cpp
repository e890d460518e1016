/*
 * Writes the current theme's colorkey colour into the particle system's startColor, directly on
 * start and on a later enable, and through a fade routine when the theme changes.
 */
#include "game/theme/ParticleSystemThemeChanger.h"

#include "game/theme/ThemeManager.h"

namespace quartet {

void ParticleSystemThemeChanger::start() {
    ThemeChangeble::start();
    particleSystem = getComponent<engine::ParticleSystem>();
    SetColor();
}

void ParticleSystemThemeChanger::ChangeTheme() { startRoutine(StartColorChange(ThemeManager::instance->GetColor(colorkey))); }

void ParticleSystemThemeChanger::onEnable() {
    ThemeChangeble::onEnable();
    if (!isFirstTime) return;
    if (!particleSystem) particleSystem = getComponent<engine::ParticleSystem>();
    // A disabled component is unsubscribed and misses theme changes, so it catches up here without
    // a fade.
    SetColor();
}

void ParticleSystemThemeChanger::SetColor() {
    if (particleSystem && ThemeManager::instance) particleSystem->startColor = ThemeManager::instance->GetColor(colorkey);
}

engine::Routine ParticleSystemThemeChanger::StartColorChange(engine::Color target) {
    return fadeColor(particleSystem, &engine::ParticleSystem::startColor, target, lerpSpeed);
}

}  // namespace quartet
