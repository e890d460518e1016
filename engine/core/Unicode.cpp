/*
 * Walks UTF-8 text one code point at a time to fold, count, trim or clean it. The public functions
 * share one strict decoder, and the forward loops move on by the decoded length, or by a single
 * byte where decoding fails, so they agree on where characters begin and always come to an end.
 * Folding also looks code points up in sorted tables and encodes the results again.
 */
#include "engine/core/Unicode.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/core/CaseFoldTable.h"

namespace quartet::engine {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The code point at `at` and the bytes it takes; none for a byte that starts no valid sequence
// (overlong forms, surrogates and code points past U+10FFFF included).
std::optional<std::pair<char32_t, std::size_t>> decodeAt(std::string_view s, std::size_t at) {
    // The caller must pass an `at` below s.size(). The cast keeps bytes from 0x80 up from turning
    // negative where char is signed.
    const auto lead = static_cast<unsigned char>(s[at]);
    if (lead < 0x80) return std::pair{char32_t{lead}, std::size_t{1}};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t lowest = 0;
    // The lead byte gives the length, the top bits of the code point and the lowest value that
    // needs this length. C3 A9 starts with 3, and 3 << 6 | 0x29 gives U+00E9.
    if ((lead & 0xE0) == 0xC0) length = 2, cp = lead & 0x1F, lowest = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, cp = lead & 0x0F, lowest = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, cp = lead & 0x07, lowest = 0x10000;
    else return std::nullopt;
    if (s.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[at + i]);
        if (!continuation(b)) return std::nullopt;
        cp = cp << 6 | (b & 0x3F);
    }
    // C0 80 would decode to 0, below the 0x80 that two bytes must reach, so it is refused as
    // overlong.
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return std::pair{cp, length};
}

// Encodes without checking, so cp must be a valid code point. U+FFFD takes the three-byte branch
// and becomes EF BF BD.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | cp >> 18));
        out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void appendFolded(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp));
        return;
    }
    using detail::FOLD_EXPANSIONS;
    using detail::FOLD_RUNS;
    // Code points that fold to several are looked up first; the binary search needs the table
    // sorted by `from`. Zero entries in `to` are unused places and are skipped.
    const auto expansion = std::lower_bound(std::begin(FOLD_EXPANSIONS), std::end(FOLD_EXPANSIONS), cp,
                                            [](const detail::FoldExpansion& e, char32_t c) { return e.from < c; });
    if (expansion != std::end(FOLD_EXPANSIONS) && expansion->from == cp) {
        for (char32_t to : expansion->to)
            if (to != 0) append(out, to);
        return;
    }
    // The last run that starts at or before the code point.
    const auto after =
        std::upper_bound(std::begin(FOLD_RUNS), std::end(FOLD_RUNS), cp, [](char32_t c, const detail::FoldRun& r) { return c < r.first; });
    if (after != std::begin(FOLD_RUNS)) {
        const detail::FoldRun& run = *std::prev(after);
        // A run covers only every step-th code point from its first: with step 2, those at an odd
        // distance stay as they are. The sum is signed because delta may be negative.
        if (cp <= run.last && (cp - run.first) % run.step == 0) cp = static_cast<char32_t>(static_cast<std::int32_t>(cp) + run.delta);
    }
    append(out, cp);
}

}  // namespace

std::string foldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto decoded = decodeAt(utf8, at);
        appendFolded(out, decoded ? decoded->first : REPLACEMENT);
        // Only one byte is skipped after a failure, so a valid character behind a broken sequence
        // survives: E2 82 41 gives two U+FFFD and then "a".
        at += decoded ? decoded->second : 1;
    }
    return out;
}

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); ++count) {
        const auto decoded = decodeAt(utf8, at);
        at += decoded ? decoded->second : 1;
    }
    return count;
}

void dropLastCharacter(std::string& utf8) {
    if (utf8.empty()) return;
    // Back over continuation bytes to the lead byte of the last sequence, at most three.
    std::size_t at = utf8.size() - 1;
    // Three steps are enough because a sequence has at most four bytes.
    for (int back = 0; back < 3 && at > 0 && continuation(static_cast<unsigned char>(utf8[at])); ++back) --at;
    // The sequence must end exactly at the end of the text. For 61 E2 82 AC, `at` is 1 and 1 + 3
    // is 4, so "a" remains; for 61 80, the "a" ends too early and only the stray 80 goes.
    const auto decoded = decodeAt(utf8, at);
    // A broken tail goes byte by byte.
    utf8.resize(decoded && at + decoded->second == utf8.size() ? at : utf8.size() - 1);
}

std::string cleanUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto decoded = decodeAt(text, at);
        if (!decoded) {
            ++at;
            continue;
        }
        const char32_t cp = decoded->first;
        // Covers the controls below space, DEL and U+0080 to U+009F, so tabs and line breaks are
        // removed too.
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        if (!control) out.append(text.substr(at, decoded->second));
        at += decoded->second;
    }
    return out;
}

}  // namespace quartet::engine
