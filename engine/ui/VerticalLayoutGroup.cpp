/*
 * Gives rows their slots and the content its height, which RectTransform asks for during layout.
 * Without recycling, the slots number the active children in order. With recycling, rows are made
 * for the part of the data in view: follow() works out the window of indices from the screen
 * boxes, then bindWindow() hands free rows to the indices that came in. recycle() supplies the
 * callbacks and setDataCount() the number of rows.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace quartet::engine {

namespace {

// The screen's own box, for a content with no viewport above it.
Bounds screenBox() {
    const Screen& screen = Engine::current().screen();
    const Vec2 half{static_cast<float>(screen.width()) / 2, static_cast<float>(screen.height()) / 2};
    // The screen's box starts at (0, 0), so its half size is also its centre.
    return Bounds{half, half};
}

Bounds viewportBox(const Transform& content) {
    const Transform* parent = content.parent();
    const RectTransform* viewport = parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
    return viewport ? viewport->screenRect() : screenBox();
}

}  // namespace

float VerticalLayoutGroup::contentHeight() const {
    std::size_t rows = 0;
    if (recycling()) {
        // Counts the data and not the rows made, so the scroll range covers the whole list.
        rows = static_cast<std::size_t>(count_);
    } else {
        refresh();
        rows = slots_.size();
    }
    const auto n = static_cast<float>(rows);
    // Three rows of 50 with spacing 5 and paddings of 10 come to 10 + 150 + 10 + 10 = 180. Without
    // rows the gaps must be 0, as n - 1 would be negative.
    const float gaps = rows == 0 ? 0 : spacing * (n - 1);
    return paddingTop + n * rowHeight + gaps + paddingBottom;
}

std::optional<int> VerticalLayoutGroup::slotOf(const Transform& child) const {
    if (recycling()) {
        const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.object.get() == &child.gameObject(); });
        // A free row has no slot, so RectTransform places it by its own anchors.
        if (found == rows_.end() || found->index < 0) return std::nullopt;
        return found->index;
    }
    refresh();
    const auto found = slots_.find(&child);
    if (found == slots_.end()) return std::nullopt;
    return found->second;
}

void VerticalLayoutGroup::refresh() const {
    const std::uint64_t version = Engine::current().hierarchyVersion();
    if (slotsMade_ && version == hierarchyVersion_) return;
    slotsMade_ = true;
    hierarchyVersion_ = version;
    slots_.clear();
    int slot = 0;
    // Inactive children take no number and so leave no gap.
    for (const Transform* child : transform().children())
        if (child->gameObject().activeSelf()) slots_.emplace(child, slot++);
}

// ---- recycling ----

void VerticalLayoutGroup::recycle(MakeRow make, BindRow bind) {
    assert(make && bind && "a recycling list needs a way to make rows and to bind them");
    make_ = std::move(make);
    bind_ = std::move(bind);
    setDataCount(0);
}

void VerticalLayoutGroup::setDataCount(int count) {
    count_ = std::max(count, 0);
    // The data may differ even when the window does not, so the shown rows are bound again too.
    rebindAll_ = true;
    follow();
}

GameObject* VerticalLayoutGroup::rebind(int index) {
    GameObject* row = rowShowing(index);
    // An index with no row at present is left alone; it is bound when it comes into view.
    if (row) bind_(*row, index);
    return row;
}

GameObject* VerticalLayoutGroup::rowShowing(int index) const {
    if (index < 0) return nullptr;
    for (const Row& r : rows_)
        if (r.index == index) return r.object.get();
    return nullptr;
}

std::optional<int> VerticalLayoutGroup::indexShownBy(const GameObject& row) const {
    if (!recycling()) return std::nullopt;
    return slotOf(row.transform());
}

void VerticalLayoutGroup::update() { follow(); }

// A bind may change the list again (a count, a rebind): that change is carried out once this one is.
void VerticalLayoutGroup::follow() {
    if (!recycling()) return;
    // A nested call just leaves a mark, so two windows are never bound at once. The loop ends
    // after a round without such a call, so a bind must not change the count each time it runs.
    if (following_) {
        followAgain_ = true;
        return;
    }
    following_ = true;
    do {
        followAgain_ = false;
        bindWindow(visibleWindow());
    } while (followAgain_);
    following_ = false;
}

VerticalLayoutGroup::Window VerticalLayoutGroup::visibleWindow() const {
    const RectTransform* content = getComponent<RectTransform>();
    const float units = contentHeight();
    const float pitch = rowHeight + spacing;
    if (!content || count_ == 0 || !(pitch > 0) || !(units > 0)) return {};
    const Bounds box = content->screenRect();
    const float scale = 2 * box.extents.y / units;  // screen pixels per canvas unit
    const Bounds view = viewportBox(transform());
    if (!(scale > 0) || !std::isfinite(scale) || !(view.extents.y > 0)) return {};
    // The viewport's span in content units below the first row's top; row k spans
    // k * pitch to k * pitch + rowHeight.
    const double from = (box.max().y - view.max().y) / scale - paddingTop;
    const double to = (box.max().y - view.min().y) / scale - paddingTop;
    // Rows that merely touch the view's edge are left out. With rows of 50, pitch 55 and a view
    // from 120 to 420, first is floor(70 / 55) + 1 = 2 and last is ceil(7.6) - 1 = 7.
    const double first = std::floor((from - rowHeight) / pitch) + 1;
    const double last = std::ceil(to / pitch) - 1;
    // Also catches NaN and a view that falls wholly in the gap between two rows, where first
    // exceeds last.
    if (!(first <= last) || last < 0 || first >= count_) return {};
    // Clamped while still double, so the casts to int stay in range.
    const double lowest = std::max(first - extraRows, 0.0);
    const double highest = std::min(last + extraRows, static_cast<double>(count_ - 1));
    return Window{static_cast<int>(lowest), static_cast<int>(highest)};
}

void VerticalLayoutGroup::bindWindow(Window window) {
    // Done first because the loops below use r.object without checking it.
    std::erase_if(rows_, [](const Row& r) { return !r.object || r.object->isDestroyed(); });
    if (window == bound_ && !rebindAll_) return;
    // Rows that leave the window are free for the ones that come in; after a change of the data
    // every row is.
    for (Row& r : rows_)
        if (rebindAll_ || !window.holds(r.index)) r.index = -1;
    // Cleared before binding, so that a bind that sets it again is noticed in the loop.
    rebindAll_ = false;
    bound_ = window;
    for (int index = window.first; index <= window.last; ++index) {
        if (rebindAll_) break;  // a bind changed the data: the next round binds afresh
        if (rowShowing(index)) continue;
        Row& row = spareRow();
        // Set before the bind, so that the callback can already find this row by its index.
        row.index = index;
        GameObject& object = *row.object;
        bind_(object, index);
        object.setActive(true);
    }
    // Left until the end, so a row that passes straight from one index to another is not switched
    // off and on.
    for (Row& r : rows_)
        if (r.index < 0 && r.object->activeSelf()) r.object->setActive(false);
}

VerticalLayoutGroup::Row& VerticalLayoutGroup::spareRow() {
    for (Row& r : rows_)
        if (r.index < 0) return r;
    // Reached when no row is free, so the pool grows no larger than the windows have needed.
    GameObject& made = make_(transform());
    assert(made.transform().parent() == &transform() && "a recycled row is made as a child of the list's content");
    rows_.push_back(Row{ObjectRef(made), -1});
    return rows_.back();
}

}  // namespace quartet::engine
