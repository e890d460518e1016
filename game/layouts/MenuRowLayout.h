#pragma once
// Where a song row's elements sit below the row. MenuScene.cpp builds the row prototype with them
// at these positions, named as here; the screen flow, the game sim and the tests find them here,
// and a test checks each name at its path.
#include <array>

#include "game/layouts/LayoutElement.h"

namespace quartet {

struct MenuRowLayout {
    static constexpr LayoutElement PREVIEW{"Preview", {1, 3}};
    /// The first, second and third star the song was played to.
    static constexpr std::array STAR{LayoutElement{"Star 1", {2, 3}}, LayoutElement{"Star 2", {2, 4}}, LayoutElement{"Star 3", {2, 5}}};
    static constexpr LayoutElement NAME{"Name", {3}};
    static constexpr LayoutElement DIFFICULTY{"Difficulty", {4}};
    static constexpr LayoutElement DIFFICULTY_TEXT{"Difficulty Text", {4, 0}};
    static constexpr LayoutElement GEM_UNLOCK{"Gem Unlock", {5, 0}};
    static constexpr LayoutElement COST{"Cost", {5, 0, 1}};
    static constexpr LayoutElement GEM_UNLOCK_LABEL{"Gem Unlock Label", {5, 0, 2}};
    static constexpr LayoutElement AD_UNLOCK{"Ad Unlock", {5, 1}};
    static constexpr LayoutElement AD_UNLOCK_LABEL{"Ad Unlock Label", {5, 1, 0}};
    /// Opens the practice screen; shown where the gem price stands on a locked row, once the row is
    /// unlocked, low on the line of the stars, under the bests.
    static constexpr LayoutElement PRACTICE{"Practice", {5, 2}};
    static constexpr LayoutElement PLAY_AREA{"Play Area", {6}};
    static constexpr LayoutElement FAVOURITE{"Favourite", {7}};
    static constexpr LayoutElement LOCK{"Lock", {8}};
    /// The song's best score, accuracy and combo, shown once a run of it has scored, above Practice.
    static constexpr LayoutElement BESTS{"Bests", {9}};

    /// Every element above.
    static constexpr std::array ALL{
        PREVIEW,   STAR[0],         STAR[1],   STAR[2],  NAME,      DIFFICULTY, DIFFICULTY_TEXT, GEM_UNLOCK, COST, GEM_UNLOCK_LABEL,
        AD_UNLOCK, AD_UNLOCK_LABEL, PRACTICE,  PLAY_AREA, FAVOURITE, LOCK,       BESTS};
};

}  // namespace quartet
