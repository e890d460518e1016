#pragma once
// Makes the colour and emission colour of a particle system's materials follow the colour
// theme. At start-up the component gives the system its own copy of the material, so other
// systems that share the material keep their colours. Material i follows colour name i of
// colorKeys and of emissionColorKeys; its emission's red, green and blue are multiplied by
// emissionIntensity[i]. Unlike the single-colour kinds it keeps its colours when enabled again.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/theme/ThemeChangeble.h"

namespace quartet {

class ParticleMaterialThemeChanger : public ThemeChangeble {
public:
    /// The property written when colorPropertyKey is empty: the material's main colour.
    static inline const std::string MAIN_COLOR_PROPERTY = "_Color";
    /// The property written when emissionColorPropertyKey is empty.
    static inline const std::string EMISSION_COLOR_PROPERTY = "_EmissionColor";

    float lerpSpeed = 1;                          // fade speed in 1/s, set in the scene; must be above 0
    std::string colorPropertyKey;                 // colour property to write; empty: the main colour
    std::string emissionColorPropertyKey;         // emission property to write; empty: "_EmissionColor"
    std::vector<float> emissionIntensity;         // per material: multiplier of the emission's red, green, blue
    std::vector<std::string> colorKeys;           // per material: the colour name of its colour
    std::vector<std::string> emissionColorKeys;   // per material: the colour name of its emission
    engine::ComponentRef<engine::ParticleSystem> particle;   // the system on the same object, found at start-up
    std::vector<std::shared_ptr<engine::Material>> materials;  // the system's own material copies, taken at start-up

    void start() override;
    void ChangeTheme() override;

private:
    /// Takes the current theme colours at once.
    void SetColor();
    /// Fades every material, from the first material's colours, after waiting for the end of the frame.
    engine::Routine StartColorChange();

    /// Materials that have a colour name, an emission name and an intensity; the others are left alone.
    std::size_t materialCount() const;
    const std::string& colorProperty() const;
    const std::string& emissionProperty() const;
    void write(std::size_t i, engine::Color color, engine::Color emission);
};

}  // namespace quartet
