/*
 * Checks a string of key characters, one per lane, and finds the lane of a given character. Both
 * paths upper-case first, so a character's position in the stored string is its lane, counted from
 * 0.
 */
#include "engine/input/LaneKeys.h"

#include <cctype>

namespace quartet::engine {

Result<LaneKeys> LaneKeys::parse(std::string_view keys, std::size_t lanes) {
    const std::string shown = "\"" + std::string(keys) + "\"";
    // Counts bytes, so a non-ASCII UTF-8 letter takes two or more places and may fail here first.
    if (keys.size() != lanes)
        return Error{"lane keys " + shown + ": give one key per lane, " + std::to_string(lanes) + " in all, like " + DEFAULT};
    std::string upper;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto c = static_cast<unsigned char>(keys[i]);
        // isgraph rejects the space, so it is let in by name.
        if (c > 127 || !(c == ' ' || std::isgraph(c)))
            return Error{"lane keys " + shown + ": key " + std::to_string(i + 1) +
                         " is not a letter, a digit, a punctuation mark or the space bar"};
        const char key = static_cast<char>(std::toupper(c));
        // Compared after upper-casing: "DFJd" fails at its fourth key, since laneOf could only
        // ever find lane 0.
        if (upper.find(key) != std::string::npos)
            return Error{"lane keys " + shown + ": " + name(key) + " is given for two lanes"};
        upper.push_back(key);
    }
    return LaneKeys(upper);
}

std::string LaneKeys::name(char key) {
    if (key == ' ') return "Space";
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key))));
}

int LaneKeys::laneOf(char key) const {
    const auto at = keys_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(key))));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

}  // namespace quartet::engine
