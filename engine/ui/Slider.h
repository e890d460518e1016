#pragma once
// A value between a minimum and a maximum, set by code or by a pointer dragged across the
// slider's box from left (minimum) to right (maximum). Listeners hear of a change only when the
// value actually changes. A fill box and a handle box, when given, follow the value.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace quartet::engine {

class Slider : public Component {
public:
    /// The value at the left end.
    float minValue = 0;
    /// The value at the right end.
    float maxValue = 1;
    /// Values are rounded to whole numbers.
    bool wholeNumbers = false;
    /// A slider that is not interactable ignores the pointer.
    bool interactable = true;
    /// Called with the new value whenever setValue or the pointer changes it.
    Event<float> onValueChanged;
    /// Its right edge (anchorMax.x) follows the value.
    ComponentRef<RectTransform> fillRect;
    /// Its anchors' x follow the value.
    ComponentRef<RectTransform> handleRect;

    /// The current value.
    float value() const { return value_; }
    /// Clamps to the range, rounds when whole, and notifies when the result differs; NaN is ignored.
    void setValue(float value);
    /// As setValue, without notifying.
    void setValueWithoutNotify(float value);
    /// Where the value lies in the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;
    /// Sets the value from a pointer's screen position across the slider's box, when interactable.
    void setValueFromScreenPoint(Vec2 screenPoint);

    void awake() override;

private:
    void apply(float value, bool notify);
    void updateVisuals();

    float value_ = 0;
};

}  // namespace quartet::engine
