#pragma once
// The order in which the list's icons are brought in: listing order, except that an index asked
// for goes ahead of every index not asked for, the last one asked first (so the rows that have
// just come into view go before those that scrolled past). Each index is handed out once.
#include <cstddef>
#include <optional>
#include <vector>

namespace quartet {

class IconQueue {
public:
    /// Every index below count waits, in listing order.
    void reset(std::size_t count);
    /// Puts a waiting index ahead of the others; an index outside the list or handed out already is ignored.
    void askFirst(int index);
    /// Hands out the next waiting index; none once every index has been handed out.
    std::optional<int> next();
    /// Hands out an index out of its turn, so next() never gives it; an index outside the list is ignored.
    void take(int index);
    /// Indices not handed out yet.
    std::size_t waiting() const { return waiting_; }

private:
    bool isWaiting(int index) const;

    std::vector<bool> taken_;
    std::vector<int> asked_;   // indices asked for, the last asked on top; some may have been taken since
    std::size_t inOrder_ = 0;  // every index below it has been handed out
    std::size_t waiting_ = 0;
};

}  // namespace quartet
