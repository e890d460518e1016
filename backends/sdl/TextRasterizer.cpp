#include "backends/sdl/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include <fmt/format.h>

#include "backends/sdl/FontFaces.h"
#include "backends/sdl/GlyphRuns.h"

namespace quartet::sdl {

namespace {

constexpr int FONT_COUNT = FontFaces::FONT_COUNT;

// A surface in white, its coverage in alpha; none when SDL cannot convert it.
std::optional<Bitmap> whiteBitmapOf(SDL_Surface* set) {
    if (!set) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(set, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(set);
    if (!rgba) return std::nullopt;
    Bitmap out(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) out.set(x, y, {1, 1, 1, static_cast<float>(row[x * 4 + 3]) / 255.0f});
    }
    SDL_FreeSurface(rgba);
    return out;
}

std::optional<Bitmap> renderInMainFont(TTF_Font* font, std::string_view text, int wrapWidth, LineAlign align) {
    TTF_SetFontWrappedAlign(font, align == LineAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    const std::string line(text);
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
        descent = std::max(descent, -TTF_FontDescent(font));
        lineSkip = std::max(lineSkip, TTF_FontLineSkip(font));
    }
    const int lines = static_cast<int>(runs.lines().size());
    Bitmap out(runs.width(), lineSkip * (lines - 1) + ascent + descent);
    for (int i = 0; i < lines; ++i) {
        const GlyphRuns::Line& line = runs.lines()[static_cast<std::size_t>(i)];
        const int room = runs.width() - line.width;
        const int start = align == LineAlign::Left ? 0 : align == LineAlign::Right ? room : room / 2;
        for (const GlyphRuns::Run& run : line.runs) {
            TTF_Font* font = face[static_cast<std::size_t>(run.font)];
            const auto glyphs = whiteBitmapOf(TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255}));
            if (glyphs) out.draw(*glyphs, start + run.x, i * lineSkip + ascent - TTF_FontAscent(font));
        }
    }
    return out;
}

}  // namespace

struct TextRasterizer::Fonts {
    engine::Log& log;
    FontFaces faces;
    std::set<char32_t> reportedMissing;
    std::set<std::string> failedToFetch;  // paths whose fetch failed, said once

    Fonts(engine::Log& l, bool ready) : log(l), faces(l, ready) {}

    TTF_Font* main(int pixelSize, bool bold, int outline) { return faces.at(FontFaces::MAIN, bold, pixelSize, outline); }

    // The main font and, where it can be opened, the fallback, at one size.
    std::array<TTF_Font*, FONT_COUNT> withFallback(TTF_Font* main, int pixelSize, bool bold, int outline) {
        return {main, faces.at(FontFaces::FALLBACK, bold, pixelSize, outline)};
    }

    // True when the main font has every character of the text that is drawn at all.
    static bool mainHasAll(TTF_Font* main, std::string_view text) {
        for (const char32_t c : GlyphRuns::decode(text))
            if (c >= 0x20 && c != 0x7F && !TTF_GlyphIsProvided32(main, c)) return false;
        return true;
    }

    GlyphRuns layOut(const std::array<TTF_Font*, FONT_COUNT>& face, std::string_view text, int wrapWidth) {
        const auto fontOf = [&face](char32_t c) -> std::optional<int> {
            for (int f = 0; f < FONT_COUNT; ++f)
                if (face[static_cast<std::size_t>(f)] && TTF_GlyphIsProvided32(face[static_cast<std::size_t>(f)], c)) return f;
            return std::nullopt;
        };
        const auto measure = [&face](int font, std::string_view run) {
            int w = 0, h = 0;
            return TTF_SizeUTF8(face[static_cast<std::size_t>(font)], std::string(run).c_str(), &w, &h) == 0 ? w : 0;
        };
        GlyphRuns runs(text, wrapWidth, fontOf, measure);
        reportMissing(runs.missing());
        return runs;
    }

    // Each character that no font has is named once, the first time it is asked for; not while a
    // font that may have it is on its way.
    void reportMissing(const std::u32string& missing) {
        if (faces.fetching()) return;
        std::string named;
        for (const char32_t c : missing)
            if (reportedMissing.insert(c).second) named += fmt::format(" U+{:04X}", static_cast<std::uint32_t>(c));
        if (!named.empty()) log.warning("no font has the characters" + named + "; they are left out of the text");
    }
};

TextRasterizer::TextRasterizer(engine::Log& log) {
    const bool ready = TTF_Init() == 0;
    if (!ready) log.error(std::string("cannot start SDL_ttf: ") + TTF_GetError() + "; texts are not drawn");
    fonts_ = std::make_unique<Fonts>(log, ready);
}

TextRasterizer::~TextRasterizer() {
    const bool ready = fonts_->faces.ready();
    fonts_.reset();
    if (ready) TTF_Quit();
}

std::optional<Bitmap> TextRasterizer::render(std::string_view text, int pixelSize, bool bold, int wrapWidth, LineAlign align,
                                             int outline) {
    if (text.empty() || pixelSize < 1) return std::nullopt;
    const int size = std::min(pixelSize, MAX_PIXEL_SIZE);
    outline = std::max(outline, 0);
    TTF_Font* main = fonts_->main(size, bold, outline);
    if (!main) return std::nullopt;
    if (Fonts::mainHasAll(main, text)) return renderInMainFont(main, text, wrapWidth, align);
    const auto face = fonts_->withFallback(main, size, bold, outline);
    return renderRuns(fonts_->layOut(face, text, wrapWidth), face, align);
}

int TextRasterizer::measure(std::string_view text, int pixelSize, bool bold) {
    if (pixelSize < 1 || text.empty()) return 0;
    const int size = std::min(pixelSize, MAX_PIXEL_SIZE);
    TTF_Font* main = fonts_->main(size, bold, 0);
    if (!main) return 0;
    if (!Fonts::mainHasAll(main, text)) return fonts_->layOut(fonts_->withFallback(main, size, bold, 0), text, 0).width();
    int w = 0, h = 0;
    const std::string line(text);
    return TTF_SizeUTF8(main, line.c_str(), &w, &h) == 0 ? w : 0;
}

void TextRasterizer::fetchMissingFonts(FontFetch fetch) { fonts_->faces.fetchMissing(std::move(fetch)); }

void TextRasterizer::fontArrived(const std::string& path, bool arrived) {
    fonts_->faces.arrived(path);
    if (arrived) return;
    if (fonts_->failedToFetch.insert(path).second)
        fonts_->log.warning("the font " + path + " could not be fetched; characters that DejaVu Sans lacks are left out until it can be");
}

void TextRasterizer::endFrame() { fonts_->faces.endFrame(); }

int TextRasterizer::facesOpen() const { return fonts_->faces.open(); }

long TextRasterizer::facesOpened() const { return fonts_->faces.opened(); }

}  // namespace quartet::sdl
