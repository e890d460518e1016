#pragma once
// Base of the interface elements that draw something in their RectTransform's box. A graphic
// that is a raycast target catches pointers for itself and the buttons and sliders above it.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace quartet::engine {

class RectTransform;

class Graphic : public Component {
public:
    /// Tint of what is drawn.
    Color color = Color::WHITE;
    /// True when the event system's pointer casts can hit this graphic.
    bool raycastTarget = true;

    /// The box it draws in, or nullptr when its object has none.
    RectTransform* rectTransform() const;
};

}  // namespace quartet::engine
