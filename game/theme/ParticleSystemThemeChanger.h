#pragma once
// Makes a particle system's start colour (the colour of newly emitted particles) follow the colour theme.
#include "engine/render/ParticleSystem.h"
#include "game/theme/ThemeChangeble.h"

namespace quartet {

class ParticleSystemThemeChanger : public ThemeChangeble {
public:
    float lerpSpeed = 1;  // fade speed in 1/s, set in the scene; must be above 0
    engine::ComponentRef<engine::ParticleSystem> particleSystem;  // the particle system on the same object, found at start-up

    void start() override;
    void ChangeTheme() override;
    void onEnable() override;

private:
    /// Takes the current theme colour at once.
    void SetColor();
    /// Fades the start colour from what it shows now to the target.
    engine::Routine StartColorChange(engine::Color target);
};

}  // namespace quartet
