/*
 * Each frame matches the player to the current board, lets it act, then advances a decline press
 * that spans two updates.
 */
#include "app/sim/AutoPlay.h"

#include "app/sim/ScreenPoints.h"
#include "engine/core/Engine.h"

namespace quartet {

namespace {

// Its own finger, apart from the player's and the page's.
constexpr int DECLINE_FINGER = 1000;

}  // namespace

void AutoPlay::awake() { gameObject().dontDestroyOnLoad(); }

void AutoPlay::update() {
    SingleTileGenerator* board = SingleTileGenerator::instance;
    // Also true when the board goes away: the player is dropped and none acts until another board
    // appears.
    if (board != board_.get()) {
        board_ = board;
        player_.reset();
        if (board) player_.emplace(engine::engine(), tileLimit);
        // declinePressed_ is kept, so a finger still down is lifted even after the board changes.
        declined_ = false;
    }
    if (player_) player_->act();
    declineWhenOffered();
}

void AutoPlay::declineWhenOffered() {
    engine::Input& input = engine::engine().input();
    if (declinePressed_) {
        input.fingerUp(DECLINE_FINGER, *declinePressed_);
        declinePressed_.reset();
        return;
    }
    if (declined_) return;
    declinePressed_ = screenPoints::declineRevive();
    if (!declinePressed_) return;
    input.fingerDown(DECLINE_FINGER, *declinePressed_);
    // Set at the press, so an offer still showing after the lift is not pressed again.
    declined_ = true;
}

}  // namespace quartet
