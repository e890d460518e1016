#pragma once
// Makes a sprite renderer's colour follow the colour theme.
#include "engine/render/SpriteRenderer.h"
#include "game/theme/ThemeChangeble.h"

namespace quartet {

class SpriteThemeChangable : public ThemeChangeble {
public:
    float lerpSpeed = 1;  // fade speed in 1/s, set in the scene; must be above 0
    engine::ComponentRef<engine::SpriteRenderer> spriteRenderer;  // the sprite renderer on the same object, found at start-up

    void start() override;
    void ChangeTheme() override;
    void onEnable() override;

private:
    /// Takes the current theme colour at once.
    void SetColor();
    /// Fades the sprite colour from what it shows now to the target.
    engine::Routine StartColorChange(engine::Color target);
};

}  // namespace quartet
