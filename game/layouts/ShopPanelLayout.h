#pragma once
// Where the gem panel's elements sit below it. MenuScene.cpp builds them at these positions, named
// as here; the screen flow and the tests find them here, and a test checks each name at its path.
#include <array>

#include "game/layouts/LayoutElement.h"

namespace quartet {

struct ShopPanelLayout {
    static constexpr LayoutElement NOT_ENOUGH_GEMS{"Not Enough Gems", {10}};

    /// Every element above.
    static constexpr std::array ALL{NOT_ENOUGH_GEMS};
};

}  // namespace quartet
