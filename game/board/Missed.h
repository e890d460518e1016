#pragma once
// Watches the bottom of the board: an untouched tile reaching its trigger is a miss and stops the
// run; under immunity it is forgiven instead. Also restarts the run inside the board scene.
#include "engine/core/Component.h"
#include "engine/physics/BoxCollider2D.h"

namespace quartet {

class Missed : public engine::Component {
public:
    static inline Missed* instance = nullptr;

    engine::ObjectRef overPanel;  // the board's own game-over panel (standalone board mode)
    int hitC = 0;
    bool immunityEnabled = false;
    bool gameOver = false;

    void awake() override;
    void update() override;
    void onTriggerEnter2D(engine::BoxCollider2D& other) override;

    /// Restarts the run in place (bound to a restart control).
    void ButtonRestart();

private:
    engine::Routine GameDead();
    engine::Routine Dead();
};

}  // namespace quartet
