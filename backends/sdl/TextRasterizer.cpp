/*
 * Turns text into white bitmaps with the glyph coverage in alpha, and measures widths, through
 * SDL_ttf. Drawing and measuring both take a pair of fonts from one shared store, which opens them
 * on demand and keeps them until the rasterizer is destroyed. A text the main font covers is
 * handed to SDL_ttf whole; otherwise it is split into runs by font, and the runs are composed into
 * one bitmap here. Both paths make that choice by the same test.
 */
#include "backends/sdl/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "backends/sdl/GlyphRuns.h"

namespace quartet::sdl {

namespace {

// These numbers index FONT_FILES, the face arrays and the reported flags, and the layout tries
// fonts in this order, so a lower number is preferred.
constexpr int MAIN = 0;
constexpr int FALLBACK = 1;
constexpr int FONT_COUNT = 2;
// The collection's Japanese face: its faces share their characters, differing only in the
// regional forms of some Han characters.
constexpr long FALLBACK_FACE = 0;

struct FontFile {
    const char* regular;
    const char* bold;
    const char* lacking;     // what is left out while the file cannot be opened
    engine::LogLevel level;  // how badly that is missed
};
#ifdef __EMSCRIPTEN__
// The browser's data package leaves the fallback out: there is nothing a player could install.
constexpr const char* FALLBACK_LACKING =
    "characters that DejaVu Sans lacks (Korean, Japanese, Chinese) are left out: the browser version carries no Noto Sans CJK";
#else
constexpr const char* FALLBACK_LACKING = "characters that DejaVu Sans lacks are left out (install fonts-noto-cjk)";
#endif
// The entries must stay in the order of MAIN and FALLBACK, since they are looked up by those
// numbers.
constexpr std::array<FontFile, FONT_COUNT> FONT_FILES{{
    {QUARTET_FONT, QUARTET_FONT_BOLD, "texts are not drawn", engine::LogLevel::Error},
    {QUARTET_FALLBACK_FONT, QUARTET_FALLBACK_FONT_BOLD, FALLBACK_LACKING, engine::LogLevel::Warning},
}};

// A surface in white, its coverage in alpha; none when SDL cannot convert it.
std::optional<Bitmap> whiteBitmapOf(SDL_Surface* set) {
    // Takes ownership of the surface and frees it on every path; null is accepted so that a failed
    // SDL_ttf call can be passed straight in.
    if (!set) return std::nullopt;
    // RGBA32 means the bytes lie as red, green, blue, alpha in memory on any byte order, which is
    // why the alpha is read at offset 3 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(set, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(set);
    if (!rgba) return std::nullopt;
    Bitmap out(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, not by width times 4, because SDL may pad them.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) out.set(x, y, {1, 1, 1, static_cast<float>(row[x * 4 + 3]) / 255.0f});
    }
    SDL_FreeSurface(rgba);
    return out;
}

std::optional<Bitmap> renderInMainFont(TTF_Font* font, std::string_view text, int wrapWidth, LineAlign align) {
    // The alignment is a setting of the font, and the font is kept between calls, so it is set
    // anew before each text.
    TTF_SetFontWrappedAlign(font, align == LineAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    // A string_view need not end in a null character, which SDL_ttf requires.
    const std::string line(text);
    // A wrap width of 0 breaks only at line breaks. A negative one is raised to 0, as the unsigned
    // conversion would make it a huge width.
    return whiteBitmapOf(TTF_RenderUTF8_Blended_Wrapped(font, line.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(wrapWidth, 0))));
}

// Every run is set in its own font and laid on one shared baseline per line; lines are as far
// apart as the tallest font used asks.
std::optional<Bitmap> renderRuns(const GlyphRuns& runs, const std::array<TTF_Font*, FONT_COUNT>& face, LineAlign align) {
    if (runs.width() <= 0) return std::nullopt;
    int ascent = 0, descent = 0, lineSkip = 0;
    for (const int f : runs.fontsUsed()) {
        TTF_Font* font = face[static_cast<std::size_t>(f)];
        ascent = std::max(ascent, TTF_FontAscent(font));
        // SDL_ttf gives the descent as a negative distance below the baseline, so it is negated to
        // be a height.
        descent = std::max(descent, -TTF_FontDescent(font));
        lineSkip = std::max(lineSkip, TTF_FontLineSkip(font));
    }
    const int lines = static_cast<int>(runs.lines().size());
    // Only the steps between lines use the line skip: two lines with skip 40, ascent 30 and
    // descent 8 make 40 + 38 = 78 pixels.
    Bitmap out(runs.width(), lineSkip * (lines - 1) + ascent + descent);
    for (int i = 0; i < lines; ++i) {
        const GlyphRuns::Line& line = runs.lines()[static_cast<std::size_t>(i)];
        const int room = runs.width() - line.width;
        const int start = align == LineAlign::Left ? 0 : align == LineAlign::Right ? room : room / 2;
        for (const GlyphRuns::Run& run : line.runs) {
            TTF_Font* font = face[static_cast<std::size_t>(run.font)];
            const auto glyphs = whiteBitmapOf(TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255}));
            // A run's own baseline lies its font's ascent below its top. With a common ascent of
            // 30, a font of ascent 26 is laid 4 pixels lower, so the baselines meet. A run that
            // could not be set leaves its space blank.
            if (glyphs) out.draw(*glyphs, start + run.x, i * lineSkip + ascent - TTF_FontAscent(font));
        }
    }
    return out;
}

}  // namespace

struct TextRasterizer::Fonts {
    engine::Log& log;
    bool ready = false;
    // Set when a font fails to open at any size or weight; from then on no further variant of it
    // is tried, though those already open are still served.
    std::array<bool, FONT_COUNT> reported{};
    std::set<char32_t> reportedMissing;
    // The outline is part of the key because it is set on the opened font itself; sharing one font
    // between outlines would change the glyphs of both.
    std::map<std::tuple<int, int, bool, int>, TTF_Font*> open;

    explicit Fonts(engine::Log& l) : log(l) {}

    // Returns the kept font for these settings or opens it. The store keeps ownership, so callers
    // must not close it; null means that the font cannot be had.
    TTF_Font* get(int font, int pixelSize, bool bold, int outline) {
        const auto key = std::make_tuple(font, pixelSize, bold, outline);
        if (auto it = open.find(key); it != open.end()) return it->second;
        const FontFile& file = FONT_FILES[static_cast<std::size_t>(font)];
        const char* path = bold ? file.bold : file.regular;
        TTF_Font* opened = ready && !reported[static_cast<std::size_t>(font)]
                               ? TTF_OpenFontIndex(path, pixelSize, font == FALLBACK ? FALLBACK_FACE : 0)
                               : nullptr;
        if (!opened) {
            // Said once: a missing font would otherwise fill the log every frame.
            if (ready && !reported[static_cast<std::size_t>(font)])
                log.write(file.level, std::string("cannot open the font ") + path + ": " + TTF_GetError() + "; " + file.lacking);
            reported[static_cast<std::size_t>(font)] = true;
            return nullptr;
        }
        TTF_SetFontOutline(opened, outline);
        TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
        open.emplace(key, opened);
        return opened;
    }

    // The main font and, where it can be opened, the fallback, at one size.
    std::array<TTF_Font*, FONT_COUNT> faces(int pixelSize, bool bold, int outline) {
        // The fallback is tried only once the main font is there, since without the main font no
        // text is set.
        TTF_Font* main = get(MAIN, pixelSize, bold, outline);
        return {main, main ? get(FALLBACK, pixelSize, bold, outline) : nullptr};
    }

    // True when the main font has every character of the text that is drawn at all.
    static bool mainHasAll(TTF_Font* main, std::string_view text) {
        // Control characters are passed over, so a line break alone does not send a text down the
        // path of separate runs.
        for (const char32_t c : GlyphRuns::decode(text))
            if (c >= 0x20 && c != 0x7F && !TTF_GlyphIsProvided32(main, c)) return false;
        return true;
    }

    GlyphRuns layOut(const std::array<TTF_Font*, FONT_COUNT>& face, std::string_view text, int wrapWidth) {
        // Picks the first font that has the character; a fallback that is not open is null and
        // skipped. No value means that no font can draw it.
        const auto fontOf = [&face](char32_t c) -> std::optional<int> {
            for (int f = 0; f < FONT_COUNT; ++f)
                if (face[static_cast<std::size_t>(f)] && TTF_GlyphIsProvided32(face[static_cast<std::size_t>(f)], c)) return f;
            return std::nullopt;
        };
        // A run that SDL_ttf cannot measure counts as zero pixels wide.
        const auto measure = [&face](int font, std::string_view run) {
            int w = 0, h = 0;
            return TTF_SizeUTF8(face[static_cast<std::size_t>(font)], std::string(run).c_str(), &w, &h) == 0 ? w : 0;
        };
        GlyphRuns runs(text, wrapWidth, fontOf, measure);
        reportMissing(runs.missing());
        return runs;
    }

    // Each character that no font has is named once, the first time it is asked for.
    void reportMissing(const std::u32string& missing) {
        std::string named;
        // insert tells whether the character is new, so drawing the same text again adds nothing.
        // Codes are padded to four digits: 0xE9 is written as U+00E9.
        for (const char32_t c : missing)
            if (reportedMissing.insert(c).second) named += fmt::format(" U+{:04X}", static_cast<std::uint32_t>(c));
        if (!named.empty()) log.warning("no font has the characters" + named + "; they are left out of the text");
    }
};

// If SDL_ttf does not start, this is the only message: ready stays false, and get() then returns
// null without trying or logging.
TextRasterizer::TextRasterizer(engine::Log& log) : fonts_(std::make_unique<Fonts>(log)) {
    fonts_->ready = TTF_Init() == 0;
    if (!fonts_->ready) log.error(std::string("cannot start SDL_ttf: ") + TTF_GetError() + "; texts are not drawn");
}

// The fonts must be closed before TTF_Quit, which is called only to match a TTF_Init that
// succeeded.
TextRasterizer::~TextRasterizer() {
    for (auto& [key, font] : fonts_->open) TTF_CloseFont(font);
    if (fonts_->ready) TTF_Quit();
}

// Sizes above MAX_PIXEL_SIZE are clamped, so a request for 800 is set at 512, and a negative
// outline counts as none.
std::optional<Bitmap> TextRasterizer::render(std::string_view text, int pixelSize, bool bold, int wrapWidth, LineAlign align,
                                             int outline) {
    if (text.empty() || pixelSize < 1) return std::nullopt;
    const auto face = fonts_->faces(std::min(pixelSize, MAX_PIXEL_SIZE), bold, std::max(outline, 0));
    if (!face[MAIN]) return std::nullopt;
    if (Fonts::mainHasAll(face[MAIN], text)) return renderInMainFont(face[MAIN], text, wrapWidth, align);
    return renderRuns(fonts_->layOut(face, text, wrapWidth), face, align);
}

// Measures without an outline and at the same clamped size as render(). Wrap width 0 keeps the run
// layout from breaking lines by width.
int TextRasterizer::measure(std::string_view text, int pixelSize, bool bold) {
    if (pixelSize < 1 || text.empty()) return 0;
    const auto face = fonts_->faces(std::min(pixelSize, MAX_PIXEL_SIZE), bold, 0);
    if (!face[MAIN]) return 0;
    if (!Fonts::mainHasAll(face[MAIN], text)) return fonts_->layOut(face, text, 0).width();
    int w = 0, h = 0;
    const std::string line(text);
    return TTF_SizeUTF8(face[MAIN], line.c_str(), &w, &h) == 0 ? w : 0;
}

}  // namespace quartet::sdl
