/*
 * Hands out list indices one at a time, first from a stack of those asked for, then by a cursor in
 * listing order. Both paths check taken_, so an index may sit in the stack twice and still go out
 * once.
 */
#include "game/menu/IconQueue.h"

namespace quartet {

void IconQueue::reset(std::size_t count) {
    taken_.assign(count, false);
    asked_.clear();
    inOrder_ = 0;
    waiting_ = count;
}

bool IconQueue::isWaiting(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < taken_.size() && !taken_[static_cast<std::size_t>(index)];
}

void IconQueue::askFirst(int index) {
    if (isWaiting(index)) asked_.push_back(index);
}

void IconQueue::take(int index) {
    if (!isWaiting(index)) return;
    taken_[static_cast<std::size_t>(index)] = true;
    --waiting_;
}

std::optional<int> IconQueue::next() {
    // After reset(4) and askFirst() with 2, 3 and 2 again, the calls give 2, 3, 0, 1; the older 2
    // is popped and skipped.
    while (!asked_.empty()) {
        const int index = asked_.back();
        asked_.pop_back();
        if (!isWaiting(index)) continue;
        take(index);
        return index;
    }
    for (; inOrder_ < taken_.size(); ++inOrder_) {
        const int index = static_cast<int>(inOrder_);
        if (!isWaiting(index)) continue;
        take(index);
        return index;
    }
    return std::nullopt;
}

}  // namespace quartet
