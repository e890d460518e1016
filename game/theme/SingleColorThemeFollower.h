#pragma once
// What the single-colour theme kinds share: each writes one colour field of a sibling component.
// It finds the sibling at start-up (and again when enabled without one), takes the current theme
// colour at once, and fades to the new colour on each change. Self names its sibling reference in
// a public TARGET member pointer, so every kind keeps its own name for that field.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/render/Color.h"
#include "game/theme/ThemeChangeble.h"
#include "game/theme/ThemeManager.h"

namespace quartet {

template <class Self, class Target, engine::Color Target::*SHOWN>
class SingleColorThemeFollower : public ThemeChangeble {
public:
    float lerpSpeed = 1;  // fade speed in 1/s, set in the scene; must be above 0

    void start() override {
        ThemeChangeble::start();
        target() = getComponent<Target>();
        SetColor();
    }

    void ChangeTheme() override { startRoutine(StartColorChange(ThemeManager::instance->GetColor(colorkey))); }

    void onEnable() override {
        ThemeChangeble::onEnable();
        if (!isFirstTime) return;
        if (!target()) target() = getComponent<Target>();
        SetColor();
    }

private:
    engine::ComponentRef<Target>& target() { return static_cast<Self&>(*this).*Self::TARGET; }

    /// Takes the current theme colour at once.
    void SetColor() {
        if (target() && ThemeManager::instance) (*target()).*SHOWN = ThemeManager::instance->GetColor(colorkey);
    }

    /// Fades the colour from what it shows now to the target: each step advances by the frame's
    /// scaled time times lerpSpeed, writes, and waits for the end of the frame; the step that
    /// reaches 1 writes the target and the next one ends the fade. The fade holds the sibling by a
    /// weak reference, so a sibling destroyed meanwhile ends it.
    engine::Routine StartColorChange(engine::Color to) { return fade(target(), to, lerpSpeed); }

    static engine::Routine fade(engine::ComponentRef<Target> shown, engine::Color to, float speed) {
        if (!shown) co_return;
        const engine::Color from = (*shown).*SHOWN;
        float t = 0;
        while (t < 1) {
            t += engine::time().deltaTime() * speed;
            if (!shown) co_return;
            (*shown).*SHOWN = engine::Color::lerp(from, to, t);
            co_await engine::endOfFrame();
        }
    }
};

}  // namespace quartet
