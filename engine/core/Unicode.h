#pragma once
// Text as the game gets it: UTF-8 from catalogues and the keyboard. Case folding makes two texts
// that differ only in letter case equal, in every script that has case (Latin, Greek, Cyrillic,
// Armenian, Cherokee, full-width Latin ...), with Unicode's full folding: "ß" folds to "ss" and
// the final sigma to sigma; scripts without case (Han, kana, Hangul) stay as they are. Bytes that
// are not UTF-8 each stand for U+FFFD, so no input is refused.
#include <string>
#include <string_view>

namespace quartet::engine {

/// The text with every character case-folded, as UTF-8.
std::string foldCase(std::string_view utf8);
/// The number of characters (code points; each stray byte counts as one).
std::size_t characterCount(std::string_view utf8);
/// Removes the last character (its whole UTF-8 sequence) from the text; nothing when it is empty.
void dropLastCharacter(std::string& utf8);
/// The text with every byte that is not part of a UTF-8 sequence (and every control character) taken out.
std::string cleanUtf8(std::string_view text);

}  // namespace quartet::engine
