#pragma once
// The keyboard's lanes: one key per lane, pressed as a finger that goes down and comes up in its
// lane on a fixed line near the bottom of the board. The layout says where that is, relative to
// the main camera, so the line stays put on the screen while the board climbs.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace quartet::sdl {

/// Where lane keys touch the board, in world units.
struct LaneLayout {
    /// The x of each lane's centre.
    std::vector<float> centreX;
    /// How far below the main camera's centre the key line lies.
    float lineBelowCamera = 0;
};

class LaneKeys {
public:
    /// The usual keys, left to right.
    static constexpr const char* DEFAULT = "DFJK";

    /// One letter or digit per lane, left to right, all different, like "DFJK"; an error says what was wrong.
    static engine::Result<LaneKeys> parse(std::string_view keys, std::size_t lanes);

    /// The lane of a key given as its lower-case letter or digit; -1 when it has none.
    int laneOf(char key) const;
    /// The keys, upper case, left to right.
    const std::string& keys() const { return keys_; }

private:
    explicit LaneKeys(std::string keys) : keys_(std::move(keys)) {}
    std::string keys_;
};

}  // namespace quartet::sdl
