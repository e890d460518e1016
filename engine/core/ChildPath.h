#pragma once
// A path of child positions from an object down to one of its descendants: {2, 0} is child 0 of
// child 2, and the empty path is the object itself. Paths are values known when the code is
// compiled, so the layout of a panel built in code can name where each of its elements sits.
#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>

namespace quartet::engine {

class ChildPath {
public:
    /// Deeper than any interface the game builds.
    static constexpr std::size_t MAX_DEPTH = 8;

    /// The empty path: the object itself.
    constexpr ChildPath() = default;
    /// The child positions from the top down.
    constexpr ChildPath(std::initializer_list<std::size_t> positions) {
        assert(positions.size() <= MAX_DEPTH && "a child path deeper than ChildPath::MAX_DEPTH");
        for (std::size_t position : positions) positions_[depth_++] = position;
    }

    /// How many steps down the path goes.
    constexpr std::size_t depth() const { return depth_; }
    /// The first position, from the top: paths are walked with a range for.
    constexpr const std::size_t* begin() const { return positions_.data(); }
    /// Past the last position.
    constexpr const std::size_t* end() const { return positions_.data() + depth_; }
    /// Two paths are equal when they take the same steps.
    friend constexpr bool operator==(const ChildPath&, const ChildPath&) = default;

private:
    std::array<std::size_t, MAX_DEPTH> positions_{};
    std::size_t depth_ = 0;
};

}  // namespace quartet::engine
