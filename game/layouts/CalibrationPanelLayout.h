#pragma once
// Where the calibration screen's elements sit below its panel. SettingsPanel.cpp builds them at
// these positions, named as here; the calibration screen and the tests find them here, and a test
// checks each name at its path.
#include <array>

#include "game/layouts/LayoutElement.h"

namespace quartet {

struct CalibrationPanelLayout {
    static constexpr LayoutElement CARD{"Card", {0}};
    static constexpr LayoutElement BEAT{"Beat", {0, 2}};
    static constexpr LayoutElement PULSE{"Pulse", {0, 3}};
    static constexpr LayoutElement RESULT{"Result", {0, 4}};
    static constexpr LayoutElement APPLY{"Apply", {0, 5}};
    static constexpr LayoutElement AGAIN{"Again", {0, 6}};
    static constexpr LayoutElement CLOSE{"Close", {0, 7}};

    /// Every element above.
    static constexpr std::array ALL{CARD, BEAT, PULSE, RESULT, APPLY, AGAIN, CLOSE};
};

}  // namespace quartet
