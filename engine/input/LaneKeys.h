#pragma once
// The keyboard's lanes: one key per lane, left to right. The engine's input keeps the bindings in
// use; a desktop backend presses a lane's finger for its key, and the game may rebind them.
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace quartet::engine {

class LaneKeys {
public:
    /// The usual keys, left to right.
    static constexpr const char* DEFAULT = "DFJK";

    /// The usual keys, DEFAULT.
    static LaneKeys usual() { return LaneKeys(DEFAULT); }
    /// One key per lane, left to right, all different, like "DFJK": a letter, a digit, a punctuation
    /// mark or the space bar (' '); an error says what was wrong.
    static Result<LaneKeys> parse(std::string_view keys, std::size_t lanes);

    /// How a key is shown to the player: its character, upper case, or "Space".
    static std::string name(char key);

    /// The lane of a key given as its character, letters in either case; -1 when it has none.
    int laneOf(char key) const;
    /// The keys, upper case, left to right.
    const std::string& keys() const { return keys_; }

private:
    explicit LaneKeys(std::string keys) : keys_(std::move(keys)) {}
    std::string keys_;
};

}  // namespace quartet::engine
