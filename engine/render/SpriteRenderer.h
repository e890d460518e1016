#pragma once
// Draws a sprite at its object's transform, tinted by a colour; within a camera, a higher
// sorting order draws on top.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace quartet::engine {

class SpriteRenderer : public Component {
public:
    /// Enlists in the sprite renderers of the engine it is made in.
    SpriteRenderer();

    /// The picture; none draws nothing.
    std::shared_ptr<const Sprite> sprite;
    /// Tint multiplied into the picture.
    Color color = Color::WHITE;
    /// Draw order among the renderers a camera draws; higher is on top.
    int sortingOrder = 0;
    /// Optional shared colour properties.
    std::shared_ptr<Material> material;

    /// The world box the sprite covers: its size scaled and turned by the transform about the
    /// pivot; an empty box at the position when there is no sprite.
    Bounds bounds() const;

private:
    Registry<SpriteRenderer>::Entry entry_;
};

}  // namespace quartet::engine
