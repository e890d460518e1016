#pragma once
// The board side of the end of a run: listens for the revive outcome, resumes the board after a
// paid revive under immunity, and hands every ended run, failed or completed, to game over.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace quartet {

class GameControl : public engine::Component {
public:
    static inline GameControl* instance = nullptr;

    engine::ComponentRef<engine::Text> countText;  // the big number of the immunity and resume countdowns
    engine::ObjectRef GameOverpopup;                // the standalone board's game-over popup

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    /// A revive was paid: the resume tile shows next frame.
    void OnReview();
    /// The resume tile was tapped: play goes on under immunity.
    void ResumeGameOnClick();
    /// The run ends without a revive.
    void OnFailedToReview();
    /// Every run ends here.
    void OnGameOver(bool gameComplete, int score, int starCount, int perfectScore, int greatscore, int goodscore, int gems);
    /// The resume countdown after a pause; runs on the pause controls' component.
    engine::Routine CountDown();
    /// Frames run since the board was built.
    int framesRun() const;

private:
    engine::Routine ReviewDone();
    engine::Routine ImmunityCountdown();
    void showImmunity(int t);

    std::int64_t builtAtFrame_ = 0;
};

}  // namespace quartet
