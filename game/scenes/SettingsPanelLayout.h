#pragma once
// Where the settings panel's elements sit below the panel. SettingsPanel.cpp builds them at these
// positions, named as here; the settings screen and the tests find them here, and a test checks
// each name at its path. The card holds a row per setting: its label first, then its controls; the
// vibration row, shown on phones only, is the last.
#include <array>

#include "game/scenes/LayoutElement.h"

namespace quartet {

struct SettingsPanelLayout {
    static constexpr LayoutElement CARD{"Card", {0}};
    static constexpr LayoutElement MUSIC_DOWN{"Music Down", {0, 1, 1}};
    static constexpr LayoutElement MUSIC_VALUE{"Music Value", {0, 1, 2}};
    static constexpr LayoutElement MUSIC_UP{"Music Up", {0, 1, 3}};
    static constexpr LayoutElement EFFECTS_DOWN{"Effects Down", {0, 2, 1}};
    static constexpr LayoutElement EFFECTS_VALUE{"Effects Value", {0, 2, 2}};
    static constexpr LayoutElement EFFECTS_UP{"Effects Up", {0, 2, 3}};
    static constexpr LayoutElement OFFSET_DOWN{"Offset Down", {0, 3, 1}};
    static constexpr LayoutElement OFFSET_VALUE{"Offset Value", {0, 3, 2}};
    static constexpr LayoutElement OFFSET_UP{"Offset Up", {0, 3, 3}};
    static constexpr LayoutElement CALIBRATE{"Calibrate", {0, 3, 4}};
    /// The lane keys' buttons, left to right; each shows its key in its first child.
    static constexpr std::array LANE_KEY{LayoutElement{"Lane 1 Key", {0, 4, 1}}, LayoutElement{"Lane 2 Key", {0, 4, 2}},
                                         LayoutElement{"Lane 3 Key", {0, 4, 3}}, LayoutElement{"Lane 4 Key", {0, 4, 4}}};
    static constexpr LayoutElement KEYS_MESSAGE{"Keys Message", {0, 5}};
    static constexpr LayoutElement STRICT_TAPS{"Strict Taps", {0, 6, 1}};
    static constexpr LayoutElement STRICT_TAPS_TEXT{"Strict Taps Text", {0, 6, 1, 0}};
    static constexpr LayoutElement SCROLL_DOWN{"Scroll Speed Down", {0, 7, 1}};
    static constexpr LayoutElement SCROLL_VALUE{"Scroll Speed Value", {0, 7, 2}};
    static constexpr LayoutElement SCROLL_UP{"Scroll Speed Up", {0, 7, 3}};
    static constexpr LayoutElement TIMING_WORDS{"Timing Words", {0, 8, 1}};
    static constexpr LayoutElement TIMING_WORDS_TEXT{"Timing Words Text", {0, 8, 1, 0}};
    static constexpr LayoutElement ERROR_BAR{"Error Bar", {0, 9, 1}};
    static constexpr LayoutElement ERROR_BAR_TEXT{"Error Bar Text", {0, 9, 1, 0}};
    static constexpr LayoutElement CONFIRM_UNLOCKS{"Confirm Unlocks", {0, 10, 1}};
    static constexpr LayoutElement CONFIRM_UNLOCKS_TEXT{"Confirm Unlocks Text", {0, 10, 1, 0}};
    static constexpr LayoutElement VIBRATION_ROW{"Vibration Row", {0, 11}};
    static constexpr LayoutElement VIBRATION{"Vibration", {0, 11, 1}};
    static constexpr LayoutElement VIBRATION_TEXT{"Vibration Text", {0, 11, 1, 0}};
    static constexpr LayoutElement CLOSE{"Close", {0, 12}};

    /// Every element above.
    static constexpr std::array ALL{
        CARD,           MUSIC_DOWN,       MUSIC_VALUE, MUSIC_UP,       EFFECTS_DOWN, EFFECTS_VALUE, EFFECTS_UP,        OFFSET_DOWN,
        OFFSET_VALUE,   OFFSET_UP,        CALIBRATE,   LANE_KEY[0],    LANE_KEY[1],  LANE_KEY[2],   LANE_KEY[3],       KEYS_MESSAGE,
        STRICT_TAPS,    STRICT_TAPS_TEXT, SCROLL_DOWN, SCROLL_VALUE,   SCROLL_UP,    TIMING_WORDS,  TIMING_WORDS_TEXT, ERROR_BAR,
        ERROR_BAR_TEXT, CONFIRM_UNLOCKS, CONFIRM_UNLOCKS_TEXT, VIBRATION_ROW,    VIBRATION,   VIBRATION_TEXT, CLOSE};
};

}  // namespace quartet
