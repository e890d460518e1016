#pragma once
// A sprite drawn in its box, tinted by the graphic's colour. A filled image shows only the part
// given by its fill amount (progress bars, timers).
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace quartet::engine {

class GameObject;

class Image : public Graphic {
public:
    /// How much of the sprite is shown.
    enum class Type { Simple, Filled };
    /// The direction a filled image grows in.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// The picture; none draws a plain box of the colour.
    std::shared_ptr<const Sprite> sprite;
    /// Whole, or cut by the fill amount.
    Type type = Type::Simple;
    /// How a filled image is cut.
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Keeps the sprite's proportions inside the box instead of stretching it.
    bool preserveAspect = false;

    /// The shown fraction of a filled image, 0..1.
    float fillAmount() const { return fillAmount_; }
    /// Sets the shown fraction, clamped to 0..1; NaN reads as 0.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

/// Sets the sprite of the object's Image; nothing without an object or an Image on it.
void setSprite(GameObject* object, std::shared_ptr<const Sprite> sprite);

}  // namespace quartet::engine
