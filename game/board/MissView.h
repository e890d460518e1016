#pragma once
// Shows the player the tile they missed. Once the board halts after a miss, the camera (only the
// camera: its holder, the miss trigger and every position the board reads stay put) eases down
// until the tile is in view, and the tile flashes red; the first frame of play puts both back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteRenderer.h"

namespace quartet {

class MissView : public engine::Component {
public:
    static inline MissView* instance = nullptr;

    float margin = 0.4f;          // scene: board shown below the missed tile, in world units
    float easeSeconds = 0.2f;     // scene: how long the camera takes to get there
    float blinkSeconds = 0.06f;   // scene: half a flash
    float flashingSeconds = 0.3f; // scene: how long the tile flashes before it stays red
    engine::Color flashColor{1, 0, 0, 1};  // scene

    void awake() override;
    /// A tile passed the miss line untouched; the first one of a halt is shown.
    void Show(engine::GameObject& tile);

private:
    // A sprite of the missed tile and the colour it had.
    struct Tint {
        engine::ComponentRef<engine::SpriteRenderer> renderer;
        engine::Color color;
    };

    engine::Routine ShowMiss();
    static bool playing();
    float dropToShow() const;
    void lower(float drop);
    void flash(bool red);
    void putBack();

    engine::ObjectRef tile_;
    std::vector<Tint> tints_;
    float restY_ = 0;
    bool showing_ = false;
};

}  // namespace quartet
