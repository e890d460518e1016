/*
 * Keeps a particle system's materials in the colours of the current theme. Start-up gives the
 * system its own material and colours it at once; a theme change starts a routine that blends
 * towards the new colours frame by frame. Both paths end in write(), and materialCount() bounds
 * the indices they pass to it.
 */
#include "game/theme/ParticleMaterialThemeChanger.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/theme/ThemeManager.h"

namespace quartet {

void ParticleMaterialThemeChanger::start() {
    ThemeChangeble::start();
    particle = getComponent<engine::ParticleSystem>();
    if (particle && particle->material) {
        // Writing to the shared material would recolour the other systems that use it, so the copy
        // has to be in place before SetColor() runs.
        particle->material = std::make_shared<engine::Material>(*particle->material);
        materials = {particle->material};
    }
    SetColor();
}

void ParticleMaterialThemeChanger::ChangeTheme() { startRoutine(StartColorChange()); }

void ParticleMaterialThemeChanger::SetColor() {
    const ThemeManager* manager = ThemeManager::instance;
    if (!manager) return;
    for (std::size_t i = 0; i < materialCount(); ++i) write(i, manager->GetColor(colorKeys[i]), manager->GetColor(emissionColorKeys[i]));
}

engine::Routine ParticleMaterialThemeChanger::StartColorChange() {
    // The theme is read after this wait, so the targets come from whichever theme is current when
    // the routine resumes.
    co_await engine::endOfFrame();
    const ThemeManager* manager = ThemeManager::instance;
    if (!manager || materialCount() == 0) co_return;
    std::vector<engine::Color> colors;
    std::vector<engine::Color> emissions;
    for (std::size_t i = 0; i < materialCount(); ++i) {
        colors.push_back(manager->GetColor(colorKeys[i]));
        emissions.push_back(manager->GetColor(emissionColorKeys[i]));
    }
    float t = 0;
    const engine::Color from = materials[0]->getColor(colorProperty());
    const engine::Color emissionFrom = materials[0]->getColor(emissionProperty());
    while (t < 1) {
        // With lerpSpeed 1 and frames of 0.25 s, t takes the values 0.25, 0.5, 0.75 and 1, which
        // makes four writes before the loop ends.
        t += engine::time().deltaTime() * lerpSpeed;
        // The scene may change the lists while the fade runs.
        const std::size_t count = std::min(colors.size(), materialCount());
        for (std::size_t i = 0; i < count; ++i)
            write(i, engine::Color::lerp(from, colors[i], t), engine::Color::lerp(emissionFrom, emissions[i], t));
        co_await engine::endOfFrame();
    }
}

std::size_t ParticleMaterialThemeChanger::materialCount() const {
    // The shortest list decides: 2 materials, 3 colour names, 2 emission names and 1 intensity
    // give 1, so an index below the result is valid in all four.
    return std::min({materials.size(), colorKeys.size(), emissionColorKeys.size(), emissionIntensity.size()});
}

const std::string& ParticleMaterialThemeChanger::colorProperty() const {
    return colorPropertyKey.empty() ? MAIN_COLOR_PROPERTY : colorPropertyKey;
}

const std::string& ParticleMaterialThemeChanger::emissionProperty() const {
    return emissionColorPropertyKey.empty() ? EMISSION_COLOR_PROPERTY : emissionColorPropertyKey;
}

void ParticleMaterialThemeChanger::write(std::size_t i, engine::Color color, engine::Color emission) {
    materials[i]->setColor(colorProperty(), color);
    const float intensity = emissionIntensity[i];
    // Alpha is not scaled: intensity 2 turns an emission of (0.5, 0.25, 0, 1) into (1, 0.5, 0, 1).
    materials[i]->setColor(emissionProperty(), {emission.r * intensity, emission.g * intensity, emission.b * intensity, emission.a});
}

}  // namespace quartet
