#pragma once
// Where the message panel's words and Retry button sit below the panel. MenuScene.cpp builds
// them there, named as here; the game sim and the tests find them through this, and a test
// checks every name at its path.
#include <array>

#include "game/layouts/LayoutElement.h"

namespace quartet {

struct MessagePanelLayout {
    static constexpr LayoutElement MESSAGE{"Message", {0, 1}};
    static constexpr LayoutElement RETRY{"Retry", {0, 2}};
    static constexpr LayoutElement CLOSE{"Close", {0, 3}};

    /// Every element above.
    static constexpr std::array ALL{MESSAGE, RETRY, CLOSE};
};

}  // namespace quartet
