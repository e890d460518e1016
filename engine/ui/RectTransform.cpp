/*
 * Works out an element's box on demand by climbing its parents. frameOf asks outerFrame for the
 * surrounding space, which calls frameOf on the parent in turn, until a root canvas or an element
 * whose parent has no RectTransform ends the climb in canvasFrame. On the way back place sets each
 * pivot and size. No result is stored here, so a query sees the current fields and costs more the
 * deeper the element lies.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace quartet::engine {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// A box in its own rect space and how that space maps to the screen: pixel = origin + scale * point.
struct Frame {
    Vec2 min;
    Vec2 size;
    Vec2 origin;
    Vec2 scale;
};

// Where an element's pivot lands in its parent's space, and its size.
struct Placement {
    Vec2 pivotPoint;
    Vec2 size;
};

const RectTransform* parentRect(const RectTransform& rt) {
    const Transform* parent = rt.transform().parent();
    return parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
}

float canvasScaleAbove(const Transform& t) {
    for (const Transform* up = &t; up; up = up->parent()) {
        if (const Canvas* canvas = up->gameObject().getComponent<Canvas>()) {
            // Written so that NaN falls back to 1 as well.
            return canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
        }
    }
    return 1.0f;
}

Frame canvasFrame(float scale) {
    const Screen& screen = Engine::current().screen();
    const Vec2 pixels{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    const Vec2 size = pixels * (1.0f / scale);
    // A 1600x1200 screen at scale 2 gives a box 800x600 units with its minimum at (-400, -300) and
    // its origin at pixel (800, 600), so the left edge maps to 800 + 2 * -400 = 0.
    return Frame{size * -0.5f, size, pixels * 0.5f, {scale, scale}};
}

// A canvas whose parent has a RectTransform is not a root: it is placed by its anchors like any
// other element.
bool isCanvasRoot(const RectTransform& rt) { return !parentRect(rt) && rt.getComponent<Canvas>(); }

// A row of a layout group takes its height and vertical place from its slot in the group.
void placeInRow(const RectTransform& rt, const VerticalLayoutGroup& group, int slot, const Frame& outer, Placement& p) {
    // With the outer top at 300, paddingTop 10, rowHeight 100 and spacing 5, slot 1 has its top at
    // 300 - 10 - 105 = 185; a pivot of 0.5 then lands at 135, before anchoredPosition.y is added.
    const float top = outer.min.y + outer.size.y - group.paddingTop - static_cast<float>(slot) * (group.rowHeight + group.spacing);
    p.size.y = group.rowHeight;
    p.pivotPoint.y = top - group.rowHeight * (1 - rt.pivot.y) + rt.anchoredPosition.y;
}

Placement place(const RectTransform& rt, const Frame& outer) {
    const Vec2 low = outer.min + mul(rt.anchorMin, outer.size);
    const Vec2 high = outer.min + mul(rt.anchorMax, outer.size);
    const Vec2 span = high - low;
    Placement p{low + mul(span, rt.pivot) + rt.anchoredPosition, span + rt.sizeDelta};
    if (const RectTransform* parent = parentRect(rt)) {
        if (const auto* group = parent->getComponent<VerticalLayoutGroup>()) {
            if (const auto slot = group->slotOf(rt.transform())) placeInRow(rt, *group, *slot, outer, p);
        }
    }
    // Comes last so that a group's own height wins over sizeDelta and over a row height from an
    // enclosing group. The pivot point is already fixed, so the box grows away from its pivot: a
    // pivot at the top makes it grow downwards.
    if (const auto* own = rt.getComponent<VerticalLayoutGroup>()) p.size.y = own->contentHeight();
    return p;
}

Frame outerFrame(const RectTransform& rt);

Frame frameOf(const RectTransform& rt) {
    if (isCanvasRoot(rt)) return canvasFrame(canvasScaleAbove(rt.transform()));
    const Frame outer = outerFrame(rt);
    const Placement p = place(rt, outer);
    const Vec3 scale = rt.transform().localScale();
    // The origin is the pivot, so the minimum is minus pivot times size: width 200 with pivot 0.25
    // runs from -50 to 150. Scales multiply on the way down, so a parent's scale reaches its
    // children's offsets too.
    return Frame{mul(p.size, rt.pivot) * -1.0f, p.size, outer.origin + mul(outer.scale, p.pivotPoint),
                 mul(outer.scale, {scale.x, scale.y})};
}

Frame outerFrame(const RectTransform& rt) {
    const RectTransform* parent = parentRect(rt);
    return parent ? frameOf(*parent) : canvasFrame(canvasScaleAbove(rt.transform()));
}

// Sorts the corners, since a negative scale or size would otherwise give negative extents.
Bounds boxFrom(Vec2 a, Vec2 b) {
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace

Bounds RectTransform::rect() const {
    if (isCanvasRoot(*this)) {
        const Frame canvas = canvasFrame(canvasScaleAbove(transform()));
        return boxFrom(canvas.min, canvas.min + canvas.size);
    }
    const Placement p = place(*this, outerFrame(*this));
    const Vec2 min = p.pivotPoint - mul(p.size, pivot);
    return boxFrom(min, min + p.size);
}

Bounds RectTransform::screenRect() const {
    const Frame f = frameOf(*this);
    const Vec2 max = f.min + f.size;
    return boxFrom(f.origin + mul(f.scale, f.min), f.origin + mul(f.scale, max));
}

}  // namespace quartet::engine
