/*
 * Writes the current theme's colorkey colour into the sprite renderer, directly on start and on a
 * later enable, and through a fade routine when the theme changes.
 */
#include "game/theme/SpriteThemeChangable.h"

#include "game/theme/ThemeManager.h"

namespace quartet {

void SpriteThemeChangable::start() {
    ThemeChangeble::start();
    spriteRenderer = getComponent<engine::SpriteRenderer>();
    SetColor();
}

// The target is looked up before the routine starts, so a running fade keeps the colour it was
// given.
void SpriteThemeChangable::ChangeTheme() { startRoutine(StartColorChange(ThemeManager::instance->GetColor(colorkey))); }

void SpriteThemeChangable::onEnable() {
    ThemeChangeble::onEnable();
    if (!isFirstTime) return;
    if (!spriteRenderer) spriteRenderer = getComponent<engine::SpriteRenderer>();
    SetColor();
}

void SpriteThemeChangable::SetColor() {
    if (spriteRenderer && ThemeManager::instance) spriteRenderer->color = ThemeManager::instance->GetColor(colorkey);
}

engine::Routine SpriteThemeChangable::StartColorChange(engine::Color target) {
    return fadeColor(spriteRenderer, &engine::SpriteRenderer::color, target, lerpSpeed);
}

}  // namespace quartet
