#pragma once
// Lays rows out top to bottom in its element, each rowHeight tall and spacing apart, below
// paddingTop; the element's own height becomes what the rows need. Rows keep their horizontal
// anchoring. The rows are either
// - its active children, in child order. Slots are worked out again only when the hierarchy changed
//   since they were last (a child added, removed, moved, activated or deactivated), so rows made and
//   removed within a frame are placed at once, and a list standing still does no work; or
// - recycled (after recycle()): a count of data rows, of which only those the viewport (the
//   element's parent, or the screen) shows, and extraRows beyond each edge, have a row object. The
//   group makes row objects as it first needs them and binds each to a data index, which is its
//   slot; as the list scrolls, rows that leave the window are bound to rows that come in, and rows
//   left over are hidden. A row keeps its binding until the group binds it again, so a list that
//   stands still binds nothing and its work does not grow with the count. The group follows its
//   scroll rect at once when that moves it; any other change (the viewport's size, the content
//   moved by hand) at its next update.
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace quartet::engine {

class VerticalLayoutGroup : public Component {
public:
    /// Makes one row object as a child of the content (the group's own object) and returns it.
    using MakeRow = std::function<GameObject&(Transform& content)>;
    /// Shows data row `index` on a row object made by MakeRow, which may have shown another before.
    using BindRow = std::function<void(GameObject& row, int index)>;

    /// Height of every row, in canvas units.
    float rowHeight = 100;
    /// Gap between two rows.
    float spacing = 0;
    /// Space above the first row.
    float paddingTop = 0;
    /// Space below the last row.
    float paddingBottom = 0;
    /// Recycling: rows kept bound beyond each edge of the viewport, so a short scroll finds them ready.
    int extraRows = 2;

    /// The height the rows need, paddings included.
    float contentHeight() const;
    /// How far below the element's top the row at a place (0 is the top one) starts, in canvas units.
    float rowTop(int index) const { return paddingTop + static_cast<float>(index) * (rowHeight + spacing); }
    /// The place of a child among the rows (0 is the top one); none when it is not a shown row.
    std::optional<int> slotOf(const Transform& child) const;

    /// Turns the group into a recycling list of no data rows; its children from then on are the rows it makes.
    void recycle(MakeRow make, BindRow bind);
    /// True once recycle() has been called.
    bool recycling() const { return static_cast<bool>(bind_); }
    /// Sets the number of data rows (below 0 counts as 0) and binds every shown row again, now.
    void setDataCount(int count);
    /// The number of data rows.
    int dataCount() const { return count_; }
    /// Binds again the row showing a data index (its data changed) and returns it; nullptr when no row shows it.
    GameObject* rebind(int index);
    /// The row object showing a data index, or nullptr.
    GameObject* rowShowing(int index) const;
    /// The data index a row object shows; none for a spare row or another object.
    std::optional<int> indexShownBy(const GameObject& row) const;
    /// Row objects made so far, shown or spare.
    int rowObjectCount() const { return static_cast<int>(rows_.size()); }
    /// Binds rows to the data rows the viewport shows now; does nothing when that has not changed.
    void follow();

    /// Follows the viewport's size and any move of the content since the last frame.
    void update() override;

private:
    // The data rows with a row object: first to last, inclusive; empty when last < first.
    struct Window {
        int first = 0;
        int last = -1;
        bool holds(int index) const { return index >= first && index <= last; }
        bool operator==(const Window&) const = default;
    };
    struct Row {
        ObjectRef object;
        int index = -1;  // -1: a spare, hidden
    };

    void refresh() const;
    Window visibleWindow() const;
    void bindWindow(Window window);
    Row& spareRow();

    mutable std::unordered_map<const Transform*, int> slots_;
    mutable std::uint64_t hierarchyVersion_ = 0;  // the engine's when slots_ was made
    mutable bool slotsMade_ = false;

    MakeRow make_;
    BindRow bind_;
    int count_ = 0;
    std::vector<Row> rows_;
    Window bound_;
    bool rebindAll_ = false;
    bool following_ = false;
    bool followAgain_ = false;
};

}  // namespace quartet::engine
