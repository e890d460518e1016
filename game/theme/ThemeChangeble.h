#pragma once
// Base of the components whose colour follows the current colour theme. A started, enabled
// component is subscribed to the theme manager's change event exactly once; a disabled one is
// not subscribed. At creation the enable step runs before the start-up step, which does the
// first subscription.
#include <string>

#include "engine/core/Component.h"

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
    bool isFirstTime = false;  // despite its name: true once the start-up step has run
};

}  // namespace quartet
