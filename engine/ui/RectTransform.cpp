/*
 * Lays out interface boxes on demand. Asking an element for its frame first brings its parent's up
 * to date, and so on up to one with no RectTransform directly above it, which starts from the
 * canvas's frame. The inputs are then compared with those kept from the last ask, and a changed
 * frame takes a new version, by which children notice the change. rect() runs the same placement
 * without storing the element's own frame, and layout groups override heights and row places.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace quartet::engine {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// Where an element's pivot lands in its parent's space, and its size.
struct Placement {
    Vec2 pivotPoint;
    Vec2 size;
};

const RectTransform* parentRect(const RectTransform& rt) {
    // Looks one level up and no further: an object without a RectTransform in between cuts the
    // chain, and the element below it is laid out in the canvas's space.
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

// A row of a layout group takes its height and vertical place from its slot in the group.
void placeInRow(const RectTransform& rt, const VerticalLayoutGroup& group, int slot, Vec2 outerMin, Vec2 outerSize, Placement& p) {
    // With the parent's box from -200 to 200, paddingTop 10, rows of 50 and spacing 5, slot 2 has
    // its top at 200 - 10 - 2 * 55 = 80; a pivot of 0.5 then lands at 55.
    const float top = outerMin.y + outerSize.y - group.paddingTop - static_cast<float>(slot) * (group.rowHeight + group.spacing);
    p.size.y = group.rowHeight;
    p.pivotPoint.y = top - group.rowHeight * (1 - rt.pivot.y) + rt.anchoredPosition.y;
}

Placement place(const RectTransform& rt, Vec2 outerMin, Vec2 outerSize) {
    const Vec2 low = outerMin + mul(rt.anchorMin, outerSize);
    const Vec2 high = outerMin + mul(rt.anchorMax, outerSize);
    const Vec2 span = high - low;
    // Across a parent 400 wide starting at -200, anchors 0 and 1 with sizeDelta -20 and pivot 0.5
    // give a span of 400, a size of 380 and a pivot at 0.
    Placement p{low + mul(span, rt.pivot) + rt.anchoredPosition, span + rt.sizeDelta};
    if (const RectTransform* parent = parentRect(rt)) {
        if (const auto* group = parent->getComponent<VerticalLayoutGroup>()) {
            if (const auto slot = group->slotOf(rt.transform())) placeInRow(rt, *group, *slot, outerMin, outerSize, p);
        }
    }
    // Comes after the row placement, so a group that is itself a row keeps its content's height.
    if (const auto* own = rt.getComponent<VerticalLayoutGroup>()) p.size.y = own->contentHeight();
    return p;
}

Bounds boxFrom(Vec2 a, Vec2 b) {
    // A negative size or scale swaps the corners; sorting them keeps the extents from going
    // negative.
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace

// Works out frames from their inputs; a friend of RectTransform.
struct RectLayout {
    using Frame = RectTransform::Frame;
    using Inputs = RectTransform::Inputs;

    static Frame canvasFrame(float scale, int width, int height) {
        const Vec2 pixels{static_cast<float>(width), static_cast<float>(height)};
        // At 1920 x 1080 and scale 2 the space is 960 x 540 units, from (-480, -270), with its
        // origin at pixel (960, 540).
        const Vec2 size = pixels * (1.0f / scale);
        return Frame{size * -0.5f, size, pixels * 0.5f, {scale, scale}};
    }

    static Inputs inputsOf(const RectTransform& rt) {
        Inputs in{rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta, rt.transform().localScale()};
        in.parent = parentRect(rt);
        if (in.parent) {
            // Must run before the version is read: it refreshes the parent's stored frame, which
            // outerFrame then reads directly.
            in.parent->frame();
            in.parentVersion = in.parent->version_;
            // Canvas and screen fields stay at their defaults here, as their changes arrive
            // through the parent's version.
            return in;
        }
        in.canvasRoot = rt.getComponent<Canvas>() != nullptr;
        in.canvasScale = canvasScaleAbove(rt.transform());
        const Screen& screen = Engine::current().screen();
        in.screenWidth = screen.width();
        in.screenHeight = screen.height();
        return in;
    }

    // The frame the element is laid out in: its parent's, or the canvas's.
    static Frame outerFrame(const Inputs& in) {
        return in.parent ? in.parent->frame_ : canvasFrame(in.canvasScale, in.screenWidth, in.screenHeight);
    }

    static Frame frameFrom(const RectTransform& rt, const Inputs& in) {
        const Frame outer = outerFrame(in);
        if (in.canvasRoot) return outer;
        const Placement p = place(rt, outer.min, outer.size);
        return Frame{mul(p.size, rt.pivot) * -1.0f, p.size, outer.origin + mul(outer.scale, p.pivotPoint),
                     mul(outer.scale, {in.scale.x, in.scale.y})};
    }

    // Rows come and go without any field of the element changing.
    static bool laidOutByRows(const RectTransform& rt, const Inputs& in) {
        return (in.parent && in.parent->getComponent<VerticalLayoutGroup>()) || rt.getComponent<VerticalLayoutGroup>();
    }
};

const RectTransform::Frame& RectTransform::frame() const {
    const Inputs in = RectLayout::inputsOf(*this);
    if (version_ != 0 && in == inputs_ && !RectLayout::laidOutByRows(*this, in)) return frame_;
    const Frame f = RectLayout::frameFrom(*this, in);
    // A recalculation that gives the same frame keeps the version, so children outside layout
    // groups can keep theirs.
    if (version_ == 0 || !(f == frame_)) version_ = ++versions_;
    frame_ = f;
    inputs_ = in;
    return frame_;
}

Bounds RectTransform::rect() const {
    const Inputs in = RectLayout::inputsOf(*this);
    const RectTransform::Frame outer = RectLayout::outerFrame(in);
    if (in.canvasRoot) return boxFrom(outer.min, outer.min + outer.size);
    const Placement p = place(*this, outer.min, outer.size);
    const Vec2 min = p.pivotPoint - mul(p.size, pivot);
    return boxFrom(min, min + p.size);
}

Bounds RectTransform::screenRect() const {
    const Frame& f = frame();
    const Vec2 max = f.min + f.size;
    return boxFrom(f.origin + mul(f.scale, f.min), f.origin + mul(f.scale, max));
}

}  // namespace quartet::engine
