#pragma once
// The keyboard's lanes: one key per lane, left to right. The engine's input keeps the bindings in
// use; a desktop backend presses a lane's finger for its key, and the game may rebind them. A key
// is the character it types (letters upper case, ' ' for Space) or one of the arrows, kept as the
// codes below. Written out (stored, or given on the command line) the keys are their characters in
// lane order, an arrow as its name in braces: "DFJK", "{Left}{Down}{Up}{Right}", "DF{Up}K".
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace quartet::engine {

class LaneKeys {
public:
    /// The usual keys, left to right.
    static constexpr const char* DEFAULT = "DFJK";
    /// The arrows, as a lane key holds them: codes no key types as a character.
    static constexpr char LEFT = '\x11';
    static constexpr char UP = '\x12';
    static constexpr char RIGHT = '\x13';
    static constexpr char DOWN = '\x14';

    /// The usual keys, DEFAULT.
    static LaneKeys usual() { return LaneKeys(DEFAULT); }
    /// One key per lane, left to right, all different: as many characters as lanes, each a letter, a
    /// digit, a punctuation mark or the space bar (' '), like "DFJK"; or keys and arrows written out
    /// as text() writes them, like "DF{Up}K" (names in any letter case). An error says what was wrong.
    static Result<LaneKeys> parse(std::string_view keys, std::size_t lanes);

    /// True for a key a lane can take: a printable character, Space or an arrow.
    static bool bindable(char key);
    /// How a key is shown to the player: its character, upper case, "Space", or an arrow's glyph.
    static std::string name(char key);

    /// The lane of a key given as its character (letters in either case) or arrow code; -1 when it has none.
    int laneOf(char key) const;
    /// The keys, upper case, left to right, arrows as their codes.
    const std::string& keys() const { return keys_; }
    /// The keys written out, as parse() reads them: the characters alone while no lane has an arrow.
    std::string text() const;

private:
    explicit LaneKeys(std::string keys) : keys_(std::move(keys)) {}
    std::string keys_;
};

}  // namespace quartet::engine
