/*
 * Carries the revive offer from a missed tile to one of two events: OnReviewEvent when the board
 * goes on, OnFailedToReviewEvent when the run ends. OnFailedToTap opens the panel and starts the
 * countdown; payment by gems or by video then meets in OnReviewClick, while NoReview ends the run.
 * The manager's isReviewed flag links the calls: it is set when an offer opens and cleared when
 * the run ends, so a second miss gets no second offer.
 */
#include "game/menu/ReviveOffer.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Text.h"
#include "game/common/GFW_Variables.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/layouts/ReviewPanelLayout.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWUIManager.h"

namespace quartet {

namespace {

using engine::descendant;
using engine::setShown;
using engine::setText;
using engine::shown;

}  // namespace

void ReviveOffer::OnFailedToTap() {
    engine::log("Trigerred GFWUIManager.OnFailedToTap");
    engine::log(std::string("is review == ") + (ui_.isReviewed ? "True" : "False"));
    // A practice run offers no revive: the run ends at its miss, and Retry plays it again from its point.
    if (ui_.isReviewed || ui_.practice) {
        engine::log(ui_.practice ? "No review in practice" : "Cannot Review as already done");
        ui_.OnFailedToReviewEvent.invoke();
        // The run is over, so the flag is cleared for the next run's first miss.
        ui_.isReviewed = false;
    } else {
        if (ui_.reviewGemsCount && CurrencyManager::instance)
            ui_.reviewGemsCount->text = std::to_string(CurrencyManager::instance->gemsPerReview);
        setShown(ui_.HomePanel, false);
        setShown(ui_.canvasObject, true);
        setShown(ui_.ReviewPanel, true);
        setShown(ui_.overCamera, true);
        ui_.setMenuCanvasOverlay(true);
        setShown(ui_.overCamera, false);
        ui_.reviewCountdown = ui_.startRoutine(CountDownReview());
        // Set as the offer opens, not when it is paid, so the next miss of a revived run takes the
        // branch above.
        ui_.isReviewed = true;
    }
    ui_.haptic();
}

engine::Routine ReviveOffer::CountDownReview() {
    engine::GameObject* decline = descendant(ui_.ReviewPanel.get(), ReviewPanelLayout::DECLINE.path);
    engine::GameObject* display = descendant(ui_.ReviewPanel.get(), ReviewPanelLayout::COUNTDOWN.path);
    setShown(decline, false);
    // Counts one number a second down to and including 0: a start of 3 shows 3, 2, 1, 0, and the
    // decline button appears three seconds in. A start of 0 shows the button at once.
    for (int n = GFW_Variables::instance ? GFW_Variables::instance->skipReviewCountDown() : GFW_Variables::REVIEW_COUNTDOWN_TIME; n >= 0;
         --n) {
        setText(descendant(ui_.ReviewPanel.get(), ReviewPanelLayout::COUNTDOWN_NUMBER.path), std::to_string(n));
        if (n == 0) {
            setShown(decline, true);
            // This routine does not show the display again; showReviewCountdown has to do so for
            // the next offer.
            setShown(display, false);
        }
        co_await engine::wait(1.0);
    }
}

void ReviveOffer::CheckReview() {
    if (CurrencyManager::instance && CurrencyManager::instance->CheckReview()) {
        OnReviewClick();
        return;
    }
    setShown(ui_.gemsPopUp, true);
    ui_.startRoutine(PopUpDelay());
}

engine::Routine ReviveOffer::PopUpDelay() {
    co_await engine::wait(GFWUIManager::GEMS_NOTICE_SECONDS);
    setShown(ui_.gemsPopUp, false);
}

void ReviveOffer::ShowReviewAd() {
    GoogleAdMobController* ads = GoogleAdMobController::AdmobManager;
    if (ads && ads->canShowRewardad) {
        // The offer may have been declined while the video played; then the run is over already.
        ads->ShowRewardedAd([this, owner = engine::ComponentRef<GFWUIManager>(&ui_)] {
            // This object is a part of the manager, so owner is tested before ui_ is reached; a
            // hidden panel means the offer was already settled.
            if (owner && shown(ui_.ReviewPanel)) OnReviewClick();
        });
        engine::engine().services().analytics().logEvent("Revive_Initiated");
    } else {
        setShown(ui_.NoAdPanel, true);
    }
    ui_.haptic();
}

void ReviveOffer::OnReviewClick() {
    // Stopped first, or the countdown could go on changing the panel after the revive.
    ui_.stopRoutine(ui_.reviewCountdown);
    ui_.setMenuCanvasOverlay(false);
    setShown(ui_.canvasObject, false);
    setShown(ui_.ReviewPanel, false);
    setShown(ui_.overCamera, false);
    ui_.OnReviewEvent.invoke();
    ui_.haptic();
}

void ReviveOffer::NoReview() {
    setShown(ui_.ReviewPanel, false);
    setShown(descendant(ui_.ReviewPanel.get(), ReviewPanelLayout::DECLINE.path), false);
    setShown(ui_.gemsPopUp, false);
    ui_.OnFailedToReviewEvent.invoke();
    ui_.isReviewed = false;
}

void ReviveOffer::ReviewBypass() {
    setShown(ui_.ReviewPanel, false);
    setShown(ui_.canvasObject, false);
    ui_.OnReviewEvent.invoke();
}

void ReviveOffer::showReviewCountdown() { setShown(descendant(ui_.ReviewPanel.get(), ReviewPanelLayout::COUNTDOWN.path), true); }

}  // namespace quartet
