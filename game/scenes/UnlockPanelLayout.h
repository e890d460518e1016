#pragma once
// Where the unlock question's elements sit below its panel. MenuScene.cpp builds them at these
// positions, named as here; the tests find them here, and a test checks each name at its path.
#include <array>

#include "game/scenes/LayoutElement.h"

namespace quartet {

struct UnlockPanelLayout {
    static constexpr LayoutElement MESSAGE{"Unlock Message", {0, 1}};
    static constexpr LayoutElement DONT_ASK{"Don't Ask Again", {0, 2, 1}};
    static constexpr LayoutElement DONT_ASK_TEXT{"Don't Ask Again Label", {0, 2, 1, 0}};
    static constexpr LayoutElement CONFIRM{"Unlock", {0, 3}};
    static constexpr LayoutElement CANCEL{"Cancel", {0, 4}};

    /// Every element above.
    static constexpr std::array ALL{MESSAGE, DONT_ASK, DONT_ASK_TEXT, CONFIRM, CANCEL};
};

}  // namespace quartet
