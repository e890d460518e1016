#pragma once
// Whether memory for a block can be had now. The browser build has no exceptions (their cost is
// measured in the browser backend's note), so there a failed allocation ends the program instead
// of throwing std::bad_alloc; a read that needs a large block asks first and is refused with an
// error when the block cannot be had. Elsewhere the answer is the same, and std::bad_alloc stays
// the last line for what no one asked about.
#include <cstddef>
#include <cstdlib>

namespace quartet::engine {

/// True when a block of this many bytes could be allocated just now.
inline bool memoryFor(std::size_t bytes) {
    void* probe = std::malloc(bytes > 0 ? bytes : 1);
    if (!probe) return false;
    std::free(probe);
    return true;
}

}  // namespace quartet::engine
