/*
 * Scrolls by moving the content's anchoredPosition.y, which is the sole record of where the list
 * stands. Drags, the wheel and the public setters turn their request into an offset in canvas
 * units and hand it to scrollTo, which clamps it and lets a recycling list rebind its rows.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace quartet::engine {

namespace {

// Extents are half sizes, hence the doubling.
float height(const RectTransform& rt) { return 2 * rt.rect().extents.y; }

}  // namespace

float ScrollRect::scrollRange() const {
    const RectTransform* box = content.get();
    const RectTransform* viewport = getComponent<RectTransform>();
    if (!box || !viewport) return 0;
    // Content 900 high in a viewport of 600 can scroll 300.
    const float range = height(*box) - height(*viewport);
    // Written so that NaN reads as no range.
    return range > 0 ? range : 0.0f;
}

float ScrollRect::offset() const {
    const RectTransform* box = content.get();
    return box ? box->anchoredPosition.y : 0.0f;
}

float ScrollRect::normalizedPosition() const {
    const float range = scrollRange();
    return range > 0 ? std::clamp(offset() / range, 0.0f, 1.0f) : 0.0f;
}

void ScrollRect::setNormalizedPosition(float position) {
    if (std::isnan(position)) return;
    scrollTo(std::clamp(position, 0.0f, 1.0f) * scrollRange());
}

void ScrollRect::scrollToTop() { scrollTo(0); }

void ScrollRect::scrollToShow(float top, float bottom) {
    const RectTransform* viewport = getComponent<RectTransform>();
    if (!viewport) return;
    const float shown = height(*viewport);
    float to = offset();
    if (bottom > to + shown) to = bottom - shown;
    // Checked after the bottom so that the top wins when both cannot fit. Showing 350 to 450 in a
    // viewport of 300 at offset 0 scrolls to 150.
    if (top < to) to = top;
    scrollTo(to);
}

void ScrollRect::update() {
    if (!content.get() && !reportedMissingContent_) {
        reportedMissingContent_ = true;
        logWarning("ScrollRect on " + gameObject().name() + " has no content to scroll");
    }
    // Scrolling to the present offset moves nothing while it is in range, but pulls it back when
    // the range has shrunk.
    scrollTo(offset());
}

void ScrollRect::scrollTo(float to) {
    RectTransform* box = content.get();
    if (!box) return;
    // NaN is caught first because clamp would let it through.
    box->anchoredPosition.y = std::isnan(to) ? 0.0f : std::clamp(to, 0.0f, scrollRange());
    // A recycling list binds the rows that come into view before anything else sees them.
    if (auto* rows = box->getComponent<VerticalLayoutGroup>()) rows->follow();
}

void ScrollRect::dragBy(float screenPixels) {
    const RectTransform* viewport = getComponent<RectTransform>();
    if (!vertical || !viewport) return;
    // The content moves in the viewport's space, which the canvas and any scales above stretch.
    const float pixelsPerUnit = 2 * viewport->screenRect().extents.y / height(*viewport);
    // A viewport without height gives no usable ratio, so the drag is dropped. At 2 pixels per
    // unit, 60 pixels move the list 30 units.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return;
    scrollTo(offset() + screenPixels / pixelsPerUnit);
}

void ScrollRect::scrollWheel(float notches) {
    // A positive notch lowers the offset, towards the top.
    if (vertical) scrollTo(offset() - notches * wheelStep);
}

}  // namespace quartet::engine
