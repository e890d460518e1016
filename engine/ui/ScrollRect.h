#pragma once
// A vertical list that scrolls inside its element, the viewport (usually masked by a RectMask2D).
// The content is a child of the viewport anchored at its top with its pivot at its top; its
// anchoredPosition.y is how far it has scrolled up, kept between 0 (top) and the scroll range:
// the content's box height (its rect(), so the game sets sizeDelta.y to the rows' total height)
// less the viewport's, or 0 when the content fits. The event system drives it: a pointer pressed
// on the viewport or anything in it that moves beyond dragThreshold drags the content with it
// (and the button it pressed gets no click); the content stops at either end and comes back as
// soon as the pointer turns. The wheel scrolls the list under the mouse. Pointers reach it through
// the graphics they hit, so give the viewport one (a clear Image will do) for the gaps between
// rows to catch presses and the wheel. No inertia: the list stops when the pointer is lifted. A
// recycling VerticalLayoutGroup on the content binds the rows that come into view on every move,
// before anything else sees the list.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace quartet::engine {

class ScrollRect : public Component {
public:
    /// The child that holds the rows and moves.
    ComponentRef<RectTransform> content;
    /// Scrolls up and down; when false the list stays put and presses on it stay presses.
    bool vertical = true;
    /// Canvas units moved per wheel notch.
    float wheelStep = 120;
    /// Screen pixels a pointer must move from where it went down before its press becomes a drag.
    float dragThreshold = 12;

    /// How far the content can scroll up, in canvas units: max(0, content height - viewport height).
    float scrollRange() const;
    /// Where the list stands in its range: 0 at the top, 1 at the bottom (0 when the content fits).
    float normalizedPosition() const;
    /// Scrolls to a place in the range, clamped to 0..1; NaN is ignored.
    void setNormalizedPosition(float position);
    /// Shows the first rows.
    void scrollToTop();
    /// Scrolls as little as it takes to show a span of the content (canvas units below its top),
    /// its top first when it is taller than the viewport.
    void scrollToShow(float top, float bottom);

    /// Keeps the content inside its range when its size or the viewport's changes.
    void update() override;

private:
    friend class EventSystem;
    // A pointer dragging the list moved up by that many screen pixels.
    void dragBy(float screenPixels);
    // The wheel turned by that many notches (positive away from the user).
    void scrollWheel(float notches);
    void scrollTo(float offset);
    float offset() const;

    bool reportedMissingContent_ = false;
};

}  // namespace quartet::engine
