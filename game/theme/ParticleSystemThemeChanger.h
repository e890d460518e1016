#pragma once
// Makes a particle system's start colour (the colour of newly emitted particles) follow the colour theme.
#include "engine/render/ParticleSystem.h"
#include "game/theme/SingleColorThemeFollower.h"

namespace quartet {

class ParticleSystemThemeChanger
    : public SingleColorThemeFollower<ParticleSystemThemeChanger, engine::ParticleSystem, &engine::ParticleSystem::startColor> {
public:
    engine::ComponentRef<engine::ParticleSystem> particleSystem;  // the particle system on the same object, found at start-up

    static constexpr auto TARGET = &ParticleSystemThemeChanger::particleSystem;  // the reference the shared steps fill
};

}  // namespace quartet
