#pragma once
// Base of the components whose colour follows the current colour theme. A started, enabled
// component is subscribed to the theme manager's change event exactly once; a disabled one is
// not subscribed. At creation the enable step runs before the start-up step, which does the
// first subscription.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/render/Color.h"

namespace quartet {

class ThemeChangeble : public engine::Component {
public:
    std::string colorkey;  // the colour name this component follows, set in the scene

    /// Start-up step: marks the component started and subscribes it.
    void start() override;
    /// The change callback; the base follows no colour.
    virtual void ChangeTheme() {}
    /// Enable step: subscribes again once the component has started.
    void onEnable() override;
    /// Disable step: unsubscribes.
    void onDisable() final;

protected:
    /// Fades one colour field of a sibling component from what it shows now to a target: each
    /// step advances by the frame's scaled time times lerpSpeed, writes, and waits for the end of
    /// the frame; the step that reaches 1 writes the target and the next one ends the fade.
    template <class T>
    static engine::Routine fadeColor(engine::ComponentRef<T> target, engine::Color T::*field, engine::Color to,
                                     float lerpSpeed) {
        if (!target) co_return;
        const engine::Color from = (*target).*field;
        float t = 0;
        while (t < 1) {
            t += engine::time().deltaTime() * lerpSpeed;
            if (!target) co_return;
            (*target).*field = engine::Color::lerp(from, to, t);
            co_await engine::endOfFrame();
        }
    }

    bool isFirstTime = false;  // despite its name: true once the start-up step has run
};

}  // namespace quartet
