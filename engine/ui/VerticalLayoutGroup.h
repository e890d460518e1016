#pragma once
// Lays its element's active children out top to bottom in child order, each rowHeight tall and
// spacing apart, below paddingTop; the element's own height becomes what the rows need. Children
// keep their horizontal anchoring. Slots are worked out when first asked in a frame and again
// whenever children have been added or removed since, so rows made and removed within a frame are
// placed before that frame is drawn.
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/core/Component.h"

namespace quartet::engine {

class VerticalLayoutGroup : public Component {
public:
    /// Height of every row, in canvas units.
    float rowHeight = 100;
    /// Gap between two rows.
    float spacing = 0;
    /// Space above the first row.
    float paddingTop = 0;
    /// Space below the last row.
    float paddingBottom = 0;

    /// The height the active rows need, paddings included.
    float contentHeight() const;
    /// The place of a child among the active rows (0 is the top one); none when it is not an active child.
    std::optional<int> slotOf(const Transform& child) const;

private:
    void refresh() const;

    mutable std::unordered_map<const Transform*, int> slots_;
    mutable std::int64_t frame_ = -1;
    mutable std::size_t children_ = 0;
};

}  // namespace quartet::engine
