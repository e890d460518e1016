/*
 * Caches the slot of each active child; both queries call refresh first, so callers need no
 * set-up.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/Engine.h"

namespace quartet::engine {

float VerticalLayoutGroup::contentHeight() const {
    refresh();
    const auto rows = static_cast<float>(slots_.size());
    // Three rows have two gaps; without the test, no rows would count as minus one gap.
    const float gaps = slots_.empty() ? 0 : spacing * (rows - 1);
    return paddingTop + rows * rowHeight + gaps + paddingBottom;
}

std::optional<int> VerticalLayoutGroup::slotOf(const Transform& child) const {
    refresh();
    const auto found = slots_.find(&child);
    if (found == slots_.end()) return std::nullopt;
    return found->second;
}

void VerticalLayoutGroup::refresh() const {
    const std::int64_t frame = Engine::current().time().frameCount();
    const auto& children = transform().children();
    // The frame number picks up children switched or reordered since an earlier frame, the count
    // those added or removed within this one.
    if (frame == frame_ && children.size() == children_) return;
    frame_ = frame;
    children_ = children.size();
    slots_.clear();
    int slot = 0;
    for (const Transform* child : children)
        if (child->gameObject().activeSelf()) slots_.emplace(child, slot++);
}

}  // namespace quartet::engine
