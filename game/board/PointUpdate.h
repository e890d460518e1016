#pragma once
// The board's heads-up display and judge of completion: the score with its pulse, the judgement
// picture, the progress bar, the stars, and the end of a song whose tiles were all received.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quartet {

class PointUpdate : public engine::Component {
public:
    static inline PointUpdate* instance = nullptr;

    engine::ComponentRef<engine::Text> score;                       // the score display
    engine::ObjectRef pointSlider;                                   // the progress bar, with a fill image
    std::vector<engine::ObjectRef> star;                             // one icon per threshold
    engine::ObjectRef hitType;                                       // shows the judgement picture
    std::array<std::shared_ptr<const engine::Sprite>, 3> hitSprites;  // good, great, perfect
    std::vector<engine::ComponentRef<engine::ParticleSystem>> starFx;
    std::vector<float> pointCheck{0.3f, 0.65f, 1.0f};                // star thresholds, shares of the tiles
    int k = 0;

    void awake() override;
    void start() override;

    /// Shows the score and starts a pulse.
    void UpdatePoint(int point);
    /// Shows judgement picture num for 0.2 s.
    void Pop(int num);
    /// Fills the bar by one tile and may award a star.
    void Progress();
    /// Starts completion once every tile has been received.
    void ProgressCheck(int tapCount, int maxTile, int point);
    /// Clears the display for a restart.
    void ResetPoint();

    engine::Routine Complete(int point);
    engine::Routine LeComp();

private:
    engine::Routine pulse();
    engine::Routine hideAfterPop();
    engine::Routine showStarNextFrame(engine::ObjectRef icon);
    engine::Image* fill() const;
};

}  // namespace quartet
