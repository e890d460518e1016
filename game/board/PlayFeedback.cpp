/*
 * Shows the feedback for a tap: the combo, the timing word and a mark on the error bar. The two
 * settings are read once in awake, so a change takes effect when the component next awakes. The
 * marks form a ring: nextMark_ is the slot to write next and marksShown_ how many slots hold a
 * tap.
 */
#include "game/board/PlayFeedback.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/PlayerSettings.h"

namespace quartet {

namespace {
constexpr float OLDEST_MARK_ALPHA = 0.2f;  // the marks fade from the newest (whole) to this
}  // namespace

void PlayFeedback::awake() {
    bindInstance(instance);
    wordsOn_ = PlayerSettings::timingWords();
    barOn_ = PlayerSettings::errorBar();
    ResetFunction();
}

void PlayFeedback::ShowCombo(int combo) {
    if (!comboText) return;
    comboText->text = std::to_string(combo);
    engine::setShown(&comboText->gameObject(), combo >= MIN_COMBO_SHOWN);
}

void PlayFeedback::ShowTiming(TapTiming::Side side, float aboveOrigin) {
    // Comes before the word's checks, so the bar works with the words off.
    if (barOn_) placeMark(aboveOrigin);
    if (!wordsOn_ || !timingWord) return;
    timingWord->text = TapTiming::word(side);
    timingWord->color = side == TapTiming::Side::Early ? earlyColor : lateColor;
    engine::setShown(timingPlate, side != TapTiming::Side::OnTime);
}

// The newest mark takes the place of the oldest; the older a mark, the fainter.
void PlayFeedback::placeMark(float aboveOrigin) {
    // Guards the division by barSpan and the modulo by the number of marks.
    if (marks.empty() || !(barSpan > 0)) return;
    engine::setShown(errorBar, true);
    // With barSpan 2, a tap 0.5 above the origin lands at 0.25; one below the origin stays at 0.
    const float along = std::clamp(aboveOrigin / barSpan, 0.0f, 1.0f);
    if (engine::Image* mark = marks[nextMark_].get()) {
        auto* rect = mark->gameObject().getComponent<engine::RectTransform>();
        if (rect) rect->anchorMin.x = rect->anchorMax.x = along;
        mark->gameObject().setActive(true);
    }
    marksShown_ = std::min(marksShown_ + 1, marks.size());
    for (std::size_t age = 0; age < marksShown_; ++age) {
        // Age 0 is the mark just placed. Adding the size first keeps the unsigned subtraction from
        // wrapping: 5 marks, slot 1, age 3 gives slot 3.
        const std::size_t at = (nextMark_ + marks.size() - age) % marks.size();
        engine::Image* mark = marks[at].get();
        if (!mark) continue;
        // With 5 marks, ages 0 to 4 get 1, 0.8, 0.6, 0.4 and 0.2 of markColor's alpha.
        const float fade = marksShown_ > 1 ? static_cast<float>(age) / static_cast<float>(marks.size() - 1) : 0;
        mark->color = markColor;
        mark->color.a = markColor.a * (1 - fade * (1 - OLDEST_MARK_ALPHA));
    }
    nextMark_ = (nextMark_ + 1) % marks.size();
}

void PlayFeedback::ResetFunction() {
    ShowCombo(0);
    engine::setShown(timingPlate, false);
    for (auto& mark : marks)
        if (mark) mark->gameObject().setActive(false);
    nextMark_ = marksShown_ = 0;
    // The bar shows from the first tap on, and never while the player has it off.
    engine::setShown(errorBar, false);
}

}  // namespace quartet
