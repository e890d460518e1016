#pragma once
// The board's word on each tap beyond its judgement: the combo count, "early" or "late" under the
// judgement's picture, and the hit-error bar along the hit line with a mark for each of the last
// taps. The bar is a tile laid on its side: its left end is a tile's lower edge, its right end the
// tile's top, so a mark stands where on its tile the tap landed, which is when it came. The word
// rides on the judgement's picture and so shows exactly while it does. The word and the bar each
// show only while the player's settings have them on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/TapTiming.h"

namespace quartet {

class PlayFeedback : public engine::Component {
public:
    static inline PlayFeedback* instance = nullptr;
    static constexpr int MIN_COMBO_SHOWN = 2;  // one tap is no combo yet

    engine::ComponentRef<engine::Text> comboText;            // scene: the combo count
    engine::ObjectRef timingPlate;                           // scene: a child of the judgement's picture, so it shows only with it
    engine::ComponentRef<engine::Text> timingWord;           // scene: on the plate
    engine::ObjectRef errorBar;                              // scene: the bar along the hit line
    std::vector<engine::ComponentRef<engine::Image>> marks;  // scene: children of the bar, one per tap remembered
    float barSpan = 1;                                       // scene: the distance above a tile's origin the whole bar stands for
    engine::Color earlyColor{0.55f, 0.85f, 1, 1};            // scene
    engine::Color lateColor{1, 0.72f, 0.4f, 1};              // scene
    engine::Color markColor{1, 1, 1, 1};                     // scene

    void awake() override;

    /// Shows the combo (hidden below MIN_COMBO_SHOWN).
    void ShowCombo(int combo);
    /// Shows a judged tap's side under the judgement and its mark on the bar.
    void ShowTiming(TapTiming::Side side, float aboveOrigin);
    /// Clears the combo, the word and every mark, for a fresh run.
    void ResetFunction();

private:
    void placeMark(float aboveOrigin);

    bool wordsOn_ = true;
    bool barOn_ = true;
    std::size_t nextMark_ = 0;
    std::size_t marksShown_ = 0;
};

}  // namespace quartet
