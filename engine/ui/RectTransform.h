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
//
// The box on the screen is kept from one ask to the next and worked out again only when what it
// comes from changed: this element's fields or scale, its parent's box, the canvas's scale or the
// screen's size. An element in or holding a layout group is worked out at every ask, as its rows
// may have changed.
#include <cstdint>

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

private:
    friend struct RectLayout;

    // The box in its own rect space and how that space maps to the screen: pixel = origin + scale * point.
    struct Frame {
        Vec2 min;
        Vec2 size;
        Vec2 origin;
        Vec2 scale;
        bool operator==(const Frame&) const = default;
    };
    // Everything the frame is worked out from, but the rows of a layout group.
    struct Inputs {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vec3 scale;
        const RectTransform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        bool canvasRoot = false;
        float canvasScale = 0;
        int screenWidth = 0, screenHeight = 0;
        bool operator==(const Inputs&) const = default;
    };

    // The frame, worked out again when its inputs changed.
    const Frame& frame() const;

    // Versions come from one counter, so a box made where another was never takes its version.
    static inline std::uint64_t versions_ = 0;

    mutable Frame frame_{};
    mutable Inputs inputs_{};
    mutable std::uint64_t version_ = 0;  // 0: never worked out; a new value whenever frame_ changes
};

}  // namespace quartet::engine
