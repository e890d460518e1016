#pragma once
// Where the result panel's elements sit below the panel. ResultPanel.cpp builds them at these
// positions, named as here; the result screen's handler, the screen flow, the menu builder and the
// game sim find them here, and a test checks each name at its path.
#include <array>

#include "game/scenes/LayoutElement.h"

namespace quartet {

struct ResultPanelLayout {
    static constexpr LayoutElement CARD{"Card", {0}};
    static constexpr LayoutElement RAYS{"Rays", {0, 0}};
    static constexpr LayoutElement SONG_ICON{"Song Icon", {0, 1}};
    static constexpr LayoutElement STAR_BADGES{"Star Badges", {0, 2}};
    /// The badge of one, two and three stars.
    static constexpr std::array STAR_BADGE{LayoutElement{"1 Star Badge", {0, 2, 0}}, LayoutElement{"2 Star Badge", {0, 2, 1}},
                                           LayoutElement{"3 Star Badge", {0, 2, 2}}};
    static constexpr LayoutElement NAME_PLATE{"Song Name Plate", {0, 3}};
    static constexpr LayoutElement SONG_NAME{"Song Name", {0, 3, 0}};
    static constexpr LayoutElement ARTIST{"Artist", {0, 4}};
    static constexpr LayoutElement SCORE_HEADING{"Score Heading", {1}};
    static constexpr LayoutElement NEW_HIGH_SCORE{"New High Score", {1, 0}};
    static constexpr LayoutElement SCORE_GROUP{"Score Group", {2}};
    static constexpr LayoutElement SCORE{"Score", {2, 0}};
    static constexpr LayoutElement BREAKDOWN{"Breakdown", {4}};
    static constexpr LayoutElement GOOD_ROW{"Good Row", {4, 2}};
    static constexpr LayoutElement GREAT_ROW{"Great Row", {4, 3}};
    static constexpr LayoutElement PERFECT_ROW{"Perfect Row", {4, 4}};
    static constexpr LayoutElement GOOD_LABEL{"Good Label", {4, 2, 0}};
    static constexpr LayoutElement GREAT_LABEL{"Great Label", {4, 3, 0}};
    static constexpr LayoutElement PERFECT_LABEL{"Perfect Label", {4, 4, 0}};
    static constexpr LayoutElement MISS_ROW{"Miss Row", {4, 5}};
    static constexpr LayoutElement MISS_LABEL{"Miss Label", {4, 5, 0}};
    /// The breakdown's rows of taps and misses, which show together.
    static constexpr std::array BREAKDOWN_ROWS{GOOD_ROW, GREAT_ROW, PERFECT_ROW, MISS_ROW};
    /// The word before each row, in the rows' order.
    static constexpr std::array BREAKDOWN_LABELS{GOOD_LABEL, GREAT_LABEL, PERFECT_LABEL, MISS_LABEL};
    static constexpr LayoutElement BUTTONS{"Buttons", {5}};
    static constexpr LayoutElement REPLAY{"Replay", {5, 0}};
    static constexpr LayoutElement CLOSE{"Close", {5, 1}};
    static constexpr LayoutElement GEM_BALANCE{"Gem Balance", {6}};
    static constexpr LayoutElement GEM_BALANCE_TEXT{"Gem Balance Text", {6, 0}};
    static constexpr LayoutElement GEM_AWARD{"Gem Award", {7}};
    static constexpr LayoutElement GEM_AWARD_TEXT{"Gem Award Text", {7, 0, 0, 0}};
    static constexpr LayoutElement GEM_AWARD_MARK{"Gem Award Mark", {7, 0, 0, 3}};
    /// Says how the run ended, above the card.
    static constexpr LayoutElement RESULT_HEADING{"Result Heading", {8}};
    /// Beside the breakdown: the run's accuracy, best combo and timing, shown with the rows.
    static constexpr LayoutElement FIGURES{"Run Figures", {9}};
    static constexpr LayoutElement ACCURACY{"Accuracy", {9, 0}};
    static constexpr LayoutElement MAX_COMBO{"Max Combo", {9, 1}};
    static constexpr LayoutElement MEDIAN_OFFSET{"Median Offset", {9, 2}};
    static constexpr LayoutElement SPREAD{"Spread", {9, 3}};
    /// Shown when the taps were far from on time: the way to the calibration.
    static constexpr LayoutElement CALIBRATE_HINT{"Calibrate Hint", {9, 4}};

    /// Every element above.
    static constexpr std::array ALL{
        CARD,      RAYS,        SONG_ICON,     STAR_BADGES,      STAR_BADGE[0], STAR_BADGE[1],  STAR_BADGE[2],  NAME_PLATE,
        SONG_NAME, ARTIST,      SCORE_HEADING, NEW_HIGH_SCORE,   SCORE_GROUP,   SCORE,          BREAKDOWN,      GOOD_ROW,
        GREAT_ROW, PERFECT_ROW, GOOD_LABEL,    GREAT_LABEL,      PERFECT_LABEL, MISS_ROW,       MISS_LABEL,     BUTTONS,
        REPLAY,    CLOSE,       GEM_BALANCE,   GEM_BALANCE_TEXT, GEM_AWARD,     GEM_AWARD_TEXT, GEM_AWARD_MARK, RESULT_HEADING,
        FIGURES,   ACCURACY,    MAX_COMBO,     MEDIAN_OFFSET,    SPREAD,        CALIBRATE_HINT};
};

}  // namespace quartet
