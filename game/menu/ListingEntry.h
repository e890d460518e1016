#pragma once
// The menu keeps its songs' charts, icons and clips in lists by listing index. An index comes from
// a row, a press or a download that may outlive a list build, so every read is checked.
#include <cstddef>
#include <vector>

namespace quartet {

/// The entry at a listing index; nullptr outside the list.
template <class T>
const T* entry(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace quartet
