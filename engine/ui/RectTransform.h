#pragma once
// The box of an interface element, laid out in its parent's box. Anchors are fractions of the
// parent's box; the element's pivot sits between its anchor points (by the pivot fraction), moved
// by anchoredPosition; its size is the span between the anchors plus sizeDelta. Units are canvas
// units: screen pixels divided by the canvas's scale factor.
//
// A rect space has its origin at its element's pivot. A canvas's space fills the screen with its
// origin at the centre; a RectTransform whose parent has none is laid out in that space. The
// object's Transform localScale scales the element and its children about the pivot (interface
// animations use it); the Transform's rotation turns what an image draws about its box's centre
// (spinners, rays) but not its box; the Transform's position is not used.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace quartet::engine {

class RectTransform : public Component {
public:
    /// Lower-left anchor, as a fraction of the parent's box.
    Vec2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor, as a fraction of the parent's box.
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point of this box that is placed, as a fraction of its size (and the centre of its scale).
    Vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the point between the anchors.
    Vec2 anchoredPosition;
    /// Size beyond the span between the anchors.
    Vec2 sizeDelta{100, 100};

    /// The box in the parent's rect space, before this object's scale (a canvas: its whole space).
    Bounds rect() const;
    /// The box on the screen in pixels, through every parent up to the canvas, scales included.
    Bounds screenRect() const;
};

}  // namespace quartet::engine
