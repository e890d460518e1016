#pragma once
// Where the song-completed celebration's elements sit below its panel. MenuScene.cpp builds them at
// these positions, named as here; the screen flow and the tests find them here, and a test checks
// each name at its path.
#include <array>

#include "game/layouts/LayoutElement.h"

namespace quartet {

struct SongCompletedPanelLayout {
    static constexpr LayoutElement BANNER{"Banner", {1}};
    static constexpr LayoutElement RAYS{"Rays", {2}};
    static constexpr LayoutElement ICON_FRAME{"Icon Frame", {3}};
    static constexpr LayoutElement ICON{"Icon", {3, 1, 0}};
    static constexpr LayoutElement TITLE_GROUP{"Title Group", {4}};
    static constexpr LayoutElement SONG_TITLE{"Song Title", {4, 0}};

    /// Every element above.
    static constexpr std::array ALL{BANNER, RAYS, ICON_FRAME, ICON, TITLE_GROUP, SONG_TITLE};
};

}  // namespace quartet
