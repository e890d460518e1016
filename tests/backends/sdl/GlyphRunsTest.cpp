/*
 * Checks how GlyphRuns splits text into runs by font, wraps it into lines and converts between
 * UTF-8 and code points. The layout tests pass in fontOf and measure as callbacks, so the expected
 * positions follow from counting characters and need no real font. The table test flattens each
 * result to strings through shape; the others read the width, fonts, missing characters and
 * decoded text directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/GlyphRuns.h"

using quartet::sdl::GlyphRuns;

namespace {

// Two made-up fonts: the main one has ASCII only, the second Hangul and kana; every character is 10 pixels wide.
constexpr int CHARACTER_WIDTH = 10;

std::optional<int> fontOf(char32_t c) {
    // An empty result means that no font has the character. U+FFFD lies outside both fonts'
    // ranges, so undecodable bytes are left out of the lines as well.
    if (c < 0x80) return 0;
    if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3040 && c <= 0x30FF)) return 1;
    return std::nullopt;
}

// Counts code points, not bytes: 가 takes three bytes in UTF-8 but measures 10.
int measure(int, std::string_view text) { return CHARACTER_WIDTH * static_cast<int>(GlyphRuns::decode(text).size()); }

// Each line as its runs, a run written as font:text@x.
std::vector<std::string> shape(const GlyphRuns& runs) {
    std::vector<std::string> lines;
    for (const auto& line : runs.lines()) {
        std::string text;
        for (const auto& run : line.runs) text += (text.empty() ? "" : " ") + std::to_string(run.font) + ":" + run.text + "@" + std::to_string(run.x);
        lines.push_back(text);
    }
    return lines;
}

}  // namespace

TEST(GlyphRunsTest, EachCharacterGoesToTheFirstFontThatHasItAndLinesBreakWhereTheyMay) {
    struct Case {
        const char* name;
        const char* text;
        int wrapWidth;
        std::vector<std::string> lines;
    };
    // A wrap width of 0 turns wrapping off, and a line may fill its width exactly: 사랑, a space and
    // 해요 come to 20 + 10 + 20 = 50 and still share a line.
    const Case cases[] = {
        {"one font, one run", "Hello you", 0, {"0:Hello you@0"}},
        {"a name and a Korean artist", "Song by 아이유", 0, {"0:Song by @0 1:아이유@80"}},
        {"line breaks are kept, a blank line too", "가나\n\nab", 0, {"1:가나@0", "", "0:ab@0"}},
        {"words wrap at spaces, the space at the break takes no room", "aaa bbb ccc", 70, {"0:aaa bbb@0", "0:ccc@0"}},
        {"Korean wraps at spaces", "사랑 해요 너를", 50, {"1:사랑@0 0: @20 1:해요@30", "1:너를@0"}},
        {"Japanese without spaces wraps between characters", "ありがとう", 30, {"1:ありが@0", "1:とう@0"}},
        {"a word wider than the line stays whole", "abcdefgh x", 50, {"0:abcdefgh@0", "0:x@0"}},
        {"a character no font has is left out", "a\u0378b", 0, {"0:ab@0"}},
        {"bytes that are not UTF-8 read as a replacement nobody has", "a\xff" "b", 0, {"0:ab@0"}},
    };
    for (const Case& c : cases) {
        const GlyphRuns runs(c.text, c.wrapWidth, fontOf, measure);
        EXPECT_EQ(shape(runs), c.lines) << c.name;
    }
}

TEST(GlyphRunsTest, ItTellsTheWidthTheFontsUsedAndEachMissingCharacterOnce) {
    const GlyphRuns runs("ab 가\u0378\u0378 \U0001F600", 0, fontOf, measure);
    EXPECT_EQ(runs.width(), 40) << "ab, a space and 가; the space left at the line's end takes no room";
    EXPECT_EQ(runs.fontsUsed(), (std::vector<int>{0, 1}));
    EXPECT_EQ(runs.missing(), (std::u32string{U'\u0378', U'\U0001F600'}));
}

TEST(GlyphRunsTest, DecodingAndEncodingRoundTripAndRefuseWhatIsNotUtf8) {
    const std::u32string text = U"aé가\U0001F600";
    std::string utf8;
    // encode appends to its output, so one string gathers the characters, which take one, two,
    // three and four bytes.
    for (char32_t c : text) GlyphRuns::encode(c, utf8);
    EXPECT_EQ(utf8, "a\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80");
    EXPECT_EQ(GlyphRuns::decode(utf8), text);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Decoded without checks, the first would give 0x2F, the second 0xD800 and the last 0x110000;
    // the third lacks its final byte.
    for (const Case& c : {Case{"an over-long slash", "\xC0\xAF"}, Case{"a surrogate", "\xED\xA0\x80"}, Case{"a cut sequence", "\xEA\xB0"},
                          Case{"past U+10FFFF", "\xF4\x90\x80\x80"}}) {
        const std::u32string read = GlyphRuns::decode(c.bytes);
        // Without this check an empty result would pass, since the loop below would compare
        // nothing.
        EXPECT_FALSE(read.empty()) << c.name;
        for (char32_t r : read) EXPECT_EQ(r, U'\uFFFD') << c.name;
    }
}
