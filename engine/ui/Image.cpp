/*
 * Keeps the fill fraction within 0..1 and swaps an object's sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace quartet::engine {

// std::clamp would let NaN through, as comparisons with NaN are false.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void setSprite(GameObject* object, std::shared_ptr<const Sprite> sprite) {
    if (auto* image = object ? object->getComponent<Image>() : nullptr) image->sprite = std::move(sprite);
}

}  // namespace quartet::engine
