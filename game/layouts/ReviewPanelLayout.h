#pragma once
// Where the revive offer's elements sit below its panel. MenuScene.cpp builds them at these
// positions, named as here; the screen flow, the game sim and the tests find them here, and a test
// checks each name at its path.
#include <array>

#include "game/layouts/LayoutElement.h"

namespace quartet {

struct ReviewPanelLayout {
    static constexpr LayoutElement REVIVE_WITH_GEMS{"Revive With Gems", {0, 1}};
    static constexpr LayoutElement REVIVE_WITH_VIDEO{"Revive With Video", {0, 2}};
    static constexpr LayoutElement DECLINE{"No Thanks", {0, 4}};
    static constexpr LayoutElement COUNTDOWN{"Countdown", {1}};
    static constexpr LayoutElement COUNTDOWN_NUMBER{"Number", {1, 0}};

    /// Every element above.
    static constexpr std::array ALL{REVIVE_WITH_GEMS, REVIVE_WITH_VIDEO, DECLINE, COUNTDOWN, COUNTDOWN_NUMBER};
};

}  // namespace quartet
