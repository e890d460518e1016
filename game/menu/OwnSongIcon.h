#pragma once
// The icon of an own song, painted from the song itself: a ground in a colour of its title and,
// over it, the shape of its chart, one bar for each twelfth of the song as high as that part is
// busy with tiles, so two songs rarely look alike and a busy song looks busy.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "game/common/SongData.h"

namespace quartet {

class OwnSongIcon {
public:
    /// The side of the picture, in pixels.
    static constexpr int SIDE = 128;
    /// The bars across it.
    static constexpr int BARS = 12;

    /// The icon of a song of that title and chart.
    static std::shared_ptr<const engine::Texture> paint(const std::string& title, const SongData& chart);
};

}  // namespace quartet
