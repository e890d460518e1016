/*
 * Lays out UTF-8 text wholly in the constructor; width and fontsUsed only read the result. The
 * text is decoded to code points and split at line breaks. Each stretch goes through piecesOf,
 * which picks fonts and cuts unbreakable pieces, then through fill, which packs the pieces into
 * lines by measured width, and finishLine, which joins and places their runs. Characters without a
 * font collect in missing_ on the way.
 */
#include "backends/sdl/GlyphRuns.h"

#include <algorithm>
#include <cstdint>

namespace quartet::sdl {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t LINE_BREAK = U'\n';
constexpr char32_t SPACE = U' ';

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
int sequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only start over-long forms, so two-byte leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

struct GlyphRuns::Piece {
    std::vector<Run> runs;  // x unused until the line is finished
    bool space = false;
};

GlyphRuns::GlyphRuns(std::string_view text, int wrapWidth, const FontOf& fontOf, const Measure& measure) {
    const std::u32string all = decode(text);
    std::u32string_view rest = all;
    while (true) {
        const std::size_t end = rest.find(LINE_BREAK);
        // Empty stretches are filled too, so an empty text gives one empty line and a text ending
        // in a line break gets an empty last line.
        fill(piecesOf(rest.substr(0, end), fontOf), wrapWidth, measure);
        if (end == std::u32string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

int GlyphRuns::width() const {
    int widest = 0;
    for (const Line& line : lines_) widest = std::max(widest, line.width);
    return widest;
}

std::vector<int> GlyphRuns::fontsUsed() const {
    std::vector<int> fonts;
    for (const Line& line : lines_)
        for (const Run& run : line.runs)
            if (std::find(fonts.begin(), fonts.end(), run.font) == fonts.end()) fonts.push_back(run.font);
    std::sort(fonts.begin(), fonts.end());
    return fonts;
}

std::vector<GlyphRuns::Piece> GlyphRuns::piecesOf(std::u32string_view paragraph, const FontOf& fontOf) {
    std::vector<Piece> pieces;
    Piece word;
    const auto endWord = [&] {
        if (!word.runs.empty()) pieces.push_back(std::move(word));
        // A moved-from piece has no promised content, so the next word starts from a fresh one.
        word = Piece{};
    };
    for (const char32_t c : paragraph) {
        if (isControl(c)) continue;
        const std::optional<int> font = fontOf(c);
        if (!font) {
            // The word is not ended here, so the letters on both sides of a missing character stay
            // together.
            if (missing_.find(c) == std::u32string::npos) missing_.push_back(c);
            continue;
        }
        std::string utf8;
        encode(c, utf8);
        if (c == SPACE || *font != 0) {
            endWord();
            pieces.push_back(Piece{{Run{*font, std::move(utf8), 0}}, c == SPACE});
        } else if (!word.runs.empty() && word.runs.back().font == *font) {
            word.runs.back().text += utf8;
        } else {
            word.runs.push_back(Run{*font, std::move(utf8), 0});
        }
    }
    endWord();
    return pieces;
}

void GlyphRuns::fill(const std::vector<Piece>& pieces, int wrapWidth, const Measure& measure) {
    std::vector<const Piece*> line;
    int used = 0;
    bool wrapped = false;
    for (const Piece& piece : pieces) {
        int width = 0;
        for (const Run& run : piece.runs) width += measure(run.font, run.text);
        // With a wrapWidth of 100, a word of 60, a space of 10 and a word of 40 make 110, so the
        // second word starts a new line. A piece wider than wrapWidth is still placed on an empty
        // line and runs over, since pieces are never cut.
        if (wrapWidth > 0 && !line.empty() && used + width > wrapWidth) {
            finishLine(line, measure);
            used = 0;
            wrapped = true;
        }
        // A space at the start of a wrapped line takes no room.
        if (piece.space && line.empty() && wrapped) continue;
        line.push_back(&piece);
        used += width;
    }
    finishLine(line, measure);
}

void GlyphRuns::finishLine(std::vector<const Piece*>& line, const Measure& measure) {
    while (!line.empty() && line.back()->space) line.pop_back();
    Line finished;
    for (const Piece* piece : line)
        for (const Run& run : piece->runs) {
            // Joining neighbours of one font lets the loop below measure the text as it will be
            // drawn, instead of adding up the widths of its pieces.
            if (!finished.runs.empty() && finished.runs.back().font == run.font) finished.runs.back().text += run.text;
            else finished.runs.push_back(run);
        }
    for (Run& run : finished.runs) {
        // Each run starts where the one before it ended: widths of 30 and 20 give x 0 and 30 and a
        // line width of 50.
        run.x = finished.width;
        finished.width += measure(run.font, run.text);
    }
    lines_.push_back(std::move(finished));
    line.clear();
}

std::u32string GlyphRuns::decode(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        const int length = sequenceLength(lead);
        if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits. E2 82 AC has length 3 and mask 0x0F: 0x2, then
        // 0x82, then 0x20AC.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Over-long forms, surrogates and values past U+10FFFF are not characters.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= least[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        out.push_back(valid ? c : REPLACEMENT);
        // A bad sequence costs only its lead byte, so a plain letter caught inside it is still
        // read on the next pass.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

// Does not check its input: c must be at most U+10FFFF, as everything from decode is.
void GlyphRuns::encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace quartet::sdl
