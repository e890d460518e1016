#pragma once
// The revive offer of a run that missed: paid with gems or a video, declined, or counted down to
// its decline button; a run gets one offer, a practice run none. A part of the menu's manager,
// which owns it and forwards the offer's operations to it; it works on the manager's panels and
// events (OnReviewEvent, OnFailedToReviewEvent), and its routines run on the manager.
#include "engine/core/Routine.h"

namespace quartet {

class GFWUIManager;

class ReviveOffer {
public:
    /// A part of this manager, made with it.
    explicit ReviveOffer(GFWUIManager& ui) : ui_(ui) {}

    /// A missed tile: the offer, or the run's end when it had its offer or is a practice run.
    void OnFailedToTap();
    /// Revive with gems, or the not-enough-gems notice.
    void CheckReview();
    /// Revive after a video, or the no-video panel.
    void ShowReviewAd();
    /// The offer declined: the run ends.
    void NoReview();
    /// The revive paid: the board goes on.
    void OnReviewClick();
    /// The board goes on without the offer's payment.
    void ReviewBypass();
    /// Shows the offer's countdown again, for the next offer.
    void showReviewCountdown();

private:
    engine::Routine CountDownReview();
    engine::Routine PopUpDelay();

    GFWUIManager& ui_;
};

}  // namespace quartet
