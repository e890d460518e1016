#include "game/menu/GFWUIManager.h"

#include "engine/core/Engine.h"

namespace quartet {

void GFWUIManager::awake() { bindInstance(instance); }

void GFWUIManager::OnFailedToTap() {
    engine::log("Trigerred GFWUIManager.OnFailedToTap");
    engine::log(std::string("is review == ") + (isReviewed ? "True" : "False"));
    if (isReviewed) {
        engine::log("Cannot Review as already done");
        OnFailedToReviewEvent.invoke();
        isReviewed = false;
        return;
    }
    isReviewed = true;
}

void GFWUIManager::OnGameOver(bool gameCompleted, int score, int starCount, int perfectScore, int greatscore, int goodscore, int gems) {
    GameToHome();
    lastResult = {gameCompleted, score, starCount, perfectScore, greatscore, goodscore, gems};
}

void GFWUIManager::GameToHome() {
    isReviewed = false;
    engine::engine().scenes().unloadScene("Game");
}

}  // namespace quartet
