#pragma once
// Where the loading toast's text sits below the toast. MenuScene.cpp builds it there, named as
// here; the loading overlay writes it through this, and a test checks the name at its path.
#include <array>

#include "game/layouts/LayoutElement.h"

namespace quartet {

struct ToastLayout {
    static constexpr LayoutElement TEXT{"Toast Text", {0}};

    /// Every element above.
    static constexpr std::array ALL{TEXT};
};

}  // namespace quartet
