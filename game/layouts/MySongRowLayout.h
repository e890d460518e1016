#pragma once
// Where a My songs row's elements sit below the row. MySongsPanel.cpp builds the row prototype
// with them at these positions, named as here; the My songs tab and the tests find them here.
#include <array>

#include "game/layouts/LayoutElement.h"

namespace quartet {

struct MySongRowLayout {
    static constexpr LayoutElement ICON{"Song Icon", {1, 1}};
    static constexpr LayoutElement NAME{"Name", {2}};
    static constexpr LayoutElement ARTIST{"Artist", {3}};
    /// The first, second and third star the song was played to.
    static constexpr std::array STAR{LayoutElement{"Star 1", {4, 3}}, LayoutElement{"Star 2", {4, 4}}, LayoutElement{"Star 3", {4, 5}}};
    static constexpr LayoutElement DIFFICULTY{"Difficulty", {5}};
    static constexpr LayoutElement DIFFICULTY_TEXT{"Difficulty Text", {5, 0}};
    static constexpr LayoutElement PLAY{"Play", {6}};
    static constexpr LayoutElement DELETE{"Delete", {7}};

    /// Every element above.
    static constexpr std::array ALL{ICON, NAME, ARTIST, STAR[0], STAR[1], STAR[2], DIFFICULTY, DIFFICULTY_TEXT, PLAY, DELETE};
};

}  // namespace quartet
