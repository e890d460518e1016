#include "engine/input/LaneKeys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace quartet::engine {

namespace {

struct Arrow {
    char code;
    const char* written;  // its name in braces, as text() writes it
    const char* glyph;
};

constexpr std::array<Arrow, 4> ARROWS{{{LaneKeys::LEFT, "{Left}", "\u2190"},
                                       {LaneKeys::UP, "{Up}", "\u2191"},
                                       {LaneKeys::RIGHT, "{Right}", "\u2192"},
                                       {LaneKeys::DOWN, "{Down}", "\u2193"}}};

const Arrow* arrowOf(char code) {
    const auto* found = std::find_if(ARROWS.begin(), ARROWS.end(), [code](const Arrow& a) { return a.code == code; });
    return found == ARROWS.end() ? nullptr : found;
}

bool printable(unsigned char c) { return c <= 127 && (c == ' ' || std::isgraph(c)); }

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The arrow whose written name starts the text, in any letter case.
const Arrow* arrowAt(std::string_view text) {
    for (const Arrow& a : ARROWS) {
        const std::string_view written = a.written;
        if (sameLetters(text.substr(0, written.size()), written)) return &a;
    }
    return nullptr;
}

// The keys as given: one per character when there are as many as lanes (the form stored before
// arrows could be bound, so it reads as it always did), else characters and written arrows.
std::vector<char> split(std::string_view keys, std::size_t lanes) {
    std::vector<char> out;
    if (keys.size() == lanes) return {keys.begin(), keys.end()};
    for (std::size_t i = 0; i < keys.size();) {
        if (const Arrow* a = arrowAt(keys.substr(i))) {
            out.push_back(a->code);
            i += std::string_view(a->written).size();
        } else {
            out.push_back(keys[i++]);
        }
    }
    return out;
}

}  // namespace

Result<LaneKeys> LaneKeys::parse(std::string_view keys, std::size_t lanes) {
    const std::string shown = "\"" + std::string(keys) + "\"";
    const std::vector<char> given = split(keys, lanes);
    if (given.size() != lanes)
        return Error{"lane keys " + shown + ": give one key per lane, " + std::to_string(lanes) + " in all, like " + DEFAULT +
                     " or {Left}{Down}{Up}{Right}"};
    std::string upper;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (!bindable(given[i]))
            return Error{"lane keys " + shown + ": key " + std::to_string(i + 1) +
                         " is not a letter, a digit, a punctuation mark, the space bar or an arrow"};
        const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(given[i])));
        if (upper.find(key) != std::string::npos) return Error{"lane keys " + shown + ": " + name(key) + " is given for two lanes"};
        upper.push_back(key);
    }
    return LaneKeys(upper);
}

bool LaneKeys::bindable(char key) { return arrowOf(key) || printable(static_cast<unsigned char>(key)); }

std::string LaneKeys::name(char key) {
    if (key == ' ') return "Space";
    if (const Arrow* a = arrowOf(key)) return a->glyph;
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key))));
}

int LaneKeys::laneOf(char key) const {
    const auto at = keys_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(key))));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string LaneKeys::text() const {
    if (std::none_of(keys_.begin(), keys_.end(), [](char k) { return arrowOf(k) != nullptr; })) return keys_;
    std::string out;
    for (char k : keys_) {
        if (const Arrow* a = arrowOf(k)) out += a->written;
        else out.push_back(k);
    }
    return out;
}

}  // namespace quartet::engine
