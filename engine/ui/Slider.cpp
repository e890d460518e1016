/*
 * Holds a ranged value and keeps the fill and handle anchors in step with it. Code and pointer
 * input both pass through apply, which stores the value, then moves the visuals, then notifies, so
 * listeners already see the new state.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace quartet::engine {

void Slider::setValue(float value) { apply(value, true); }

void Slider::setValueWithoutNotify(float value) { apply(value, false); }

void Slider::apply(float value, bool notify) {
    if (std::isnan(value)) return;
    // The ends are sorted because std::clamp needs low <= high, and minValue may be the larger.
    value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) value = std::round(value);
    if (value == value_) return;
    value_ = value;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    // Also holds for a reversed range: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return range != 0 ? std::clamp((value_ - minValue) / range, 0.0f, 1.0f) : 0.0f;
}

void Slider::setValueFromScreenPoint(Vec2 screenPoint) {
    const RectTransform* rt = getComponent<RectTransform>();
    if (!interactable || !rt) return;
    const Bounds box = rt->screenRect();
    if (!(box.extents.x > 0)) return;
    const float t = (screenPoint.x - box.min().x) / (2 * box.extents.x);
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::awake() { updateVisuals(); }

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = t;
    if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

}  // namespace quartet::engine
