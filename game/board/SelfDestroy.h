#pragma once
// Switches its object off 3 s of game time after each activation, which hands pooled effects back.
#include "engine/core/Component.h"

namespace quartet {

class SelfDestroy : public engine::Component {
public:
    void onEnable() override;

    /// Deactivates the object; it is not destroyed, so the pool can hand it out again.
    void DestroyyObject();

private:
    engine::Routine DestroyLater();
};

}  // namespace quartet
