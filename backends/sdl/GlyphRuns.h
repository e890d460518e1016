#pragma once
// Lays a text out as glyph runs over more than one font: each character goes to the first font
// that has it, and a character that no font has is left out (never drawn as a box). Lines break
// at line breaks and, given a width, greedily at spaces and on either side of a character of a
// later font (the CJK scripts, which run on without spaces). Fonts are reached through two
// functions, so the layout itself needs no font library.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quartet::sdl {

class GlyphRuns {
public:
    /// One stretch of a line set in one font, x pixels from the line's start.
    struct Run {
        int font = 0;
        std::string text;
        int x = 0;
    };
    /// One line: its runs left to right and its width in pixels.
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    /// Which font draws the character (0 is the main font); none when no font has it.
    using FontOf = std::function<std::optional<int>(char32_t)>;
    /// The width in pixels of UTF-8 text set in a font.
    using Measure = std::function<int(int font, std::string_view text)>;

    /// Lays out the UTF-8 text; a wrapWidth of 0 breaks only at line breaks.
    GlyphRuns(std::string_view text, int wrapWidth, const FontOf& fontOf, const Measure& measure);

    /// The lines, top to bottom.
    const std::vector<Line>& lines() const { return lines_; }
    /// The widest line's width in pixels.
    int width() const;
    /// The characters no font has, each once, in the order they first appear.
    const std::u32string& missing() const { return missing_; }
    /// The fonts some run is set in, each once, in ascending order.
    std::vector<int> fontsUsed() const;

    /// The code points of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD.
    static std::u32string decode(std::string_view utf8);
    /// Appends the UTF-8 form of a code point.
    static void encode(char32_t c, std::string& out);

private:
    struct Piece;  // a stretch no line may break inside: a word, a space, or one later-font character

    std::vector<Piece> piecesOf(std::u32string_view paragraph, const FontOf& fontOf);
    void fill(const std::vector<Piece>& pieces, int wrapWidth, const Measure& measure);
    void finishLine(std::vector<const Piece*>& line, const Measure& measure);

    std::vector<Line> lines_;
    std::u32string missing_;
};

}  // namespace quartet::sdl
