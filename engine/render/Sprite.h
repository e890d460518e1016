#pragma once
// A picture to place. A sprite with a texture shows the texture's pixels; one with a source shows
// the source's picture, which the interface's images decode at the size they draw it (through the
// engine's picture cache), so many sprites can stand ready without their pixels; one with neither
// is drawn by the drawing code from its name (art drawn by code). Renderers share one through
// std::shared_ptr<const Sprite>.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/PictureSource.h"
#include "engine/render/Texture.h"

namespace quartet::engine {

struct Sprite {
    /// The pixels per world unit that spriteOf gives a texture.
    static constexpr float PIXELS_PER_UNIT = 100;

    /// What the drawing code draws when there is no texture; a label otherwise.
    std::string name;
    /// Size in world units at scale 1; its proportions are the ones an image that preserves them keeps.
    Vec2 size{1, 1};
    /// The point placed at the transform's position, as a fraction of the size (0,0 is the bottom left).
    Vec2 pivot{0.5f, 0.5f};
    /// The decoded picture shown whole; empty for art drawn by code.
    std::shared_ptr<const Texture> texture{};
    /// The picture decoded when drawn, when there is no texture.
    std::shared_ptr<const PictureSource> source{};
};

/// A sprite that shows the whole texture, centred, PIXELS_PER_UNIT of its pixels to a world unit;
/// with no texture it is the 1 × 1 art of its name.
inline std::shared_ptr<const Sprite> spriteOf(std::shared_ptr<const Texture> texture, std::string name) {
    const Vec2 size = texture ? Vec2{static_cast<float>(texture->width()) / Sprite::PIXELS_PER_UNIT,
                                     static_cast<float>(texture->height()) / Sprite::PIXELS_PER_UNIT}
                              : Vec2{1, 1};
    return std::make_shared<const Sprite>(Sprite{std::move(name), size, {0.5f, 0.5f}, std::move(texture)});
}

/// A sprite that shows the source's picture, sized as spriteOf sizes a texture of its size.
inline std::shared_ptr<const Sprite> spriteOf(std::shared_ptr<const PictureSource> source) {
    const PictureSize full = source->size();
    const Vec2 size{static_cast<float>(full.width) / Sprite::PIXELS_PER_UNIT, static_cast<float>(full.height) / Sprite::PIXELS_PER_UNIT};
    std::string name = source->name();
    return std::make_shared<const Sprite>(Sprite{std::move(name), size, {0.5f, 0.5f}, nullptr, std::move(source)});
}

}  // namespace quartet::engine
