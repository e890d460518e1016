#pragma once
// The hand-over from a finished run to the menu: the result panel filled with the run's counts,
// the song-completed celebration before it (a completed song that is no practice run counts
// towards "SongsCompleted"), the turning rays, Replay and closing. A part of the menu's manager,
// which owns it and forwards OnGameOver, Replay and CloseResult to it; it works on the manager's
// panels and run fields, and its routines run on the manager.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/layouts/LayoutElement.h"

namespace quartet {

class GFWUIManager;

class ResultHandOver {
public:
    /// A part of this manager, made with it.
    explicit ResultHandOver(GFWUIManager& ui) : ui_(ui) {}

    /// The run ended: back to the menu, the result filled and shown, after the celebration for a completed song.
    void OnGameOver(bool gameCompleted, int score, int starCount, int perfectScore, int greatscore, int goodscore, int gems);
    /// The result panel's Replay: the same song again, its revive available again.
    void Replay();
    /// The result panel's close: back to the list, and the celebration ends.
    void CloseResult();
    /// Turns the rays of the panels shown, a frame's worth.
    void turnShownRays();
    /// Clears the result's score and its new-high-score mark.
    void resetResultScore();

private:
    engine::Routine transition(bool gameComplete);
    void endCelebration();
    engine::Routine RotateGameOver();
    void showResultAtOnce(bool completed);
    void fillResult(int perfectScore, int greatscore, int goodscore, int gems);
    engine::GameObject* resultElement(const LayoutElement& element) const;
    engine::GameObject* songCompletedElement(const LayoutElement& element) const;
    static void turnRays(engine::GameObject* rays, float degreesPerSecond, float frameTime);

    GFWUIManager& ui_;
    engine::RoutineHandle celebration_;  // the song-completed celebration while it runs
};

}  // namespace quartet
