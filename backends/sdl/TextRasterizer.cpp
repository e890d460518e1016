#include "backends/sdl/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace quartet::sdl {

struct TextRasterizer::Fonts {
    engine::Log& log;
    bool ready = false;
    bool reported = false;
    std::map<std::tuple<int, bool, int>, TTF_Font*> open;

    explicit Fonts(engine::Log& l) : log(l) {}

    TTF_Font* get(int pixelSize, bool bold, int outline) {
        const auto key = std::make_tuple(pixelSize, bold, outline);
        if (auto it = open.find(key); it != open.end()) return it->second;
        const char* path = bold ? QUARTET_FONT_BOLD : QUARTET_FONT;
        TTF_Font* font = ready ? TTF_OpenFont(path, pixelSize) : nullptr;
        if (!font) {
            // Said once: a missing font would otherwise fill the log every frame.
            if (!reported) log.error(std::string("cannot open the font ") + path + ": " + TTF_GetError() + "; texts are not drawn");
            reported = true;
            return nullptr;
        }
        TTF_SetFontOutline(font, outline);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        open.emplace(key, font);
        return font;
    }
};

TextRasterizer::TextRasterizer(engine::Log& log) : fonts_(std::make_unique<Fonts>(log)) {
    fonts_->ready = TTF_Init() == 0;
    if (!fonts_->ready) log.error(std::string("cannot start SDL_ttf: ") + TTF_GetError() + "; texts are not drawn");
}

TextRasterizer::~TextRasterizer() {
    for (auto& [key, font] : fonts_->open) TTF_CloseFont(font);
    if (fonts_->ready) TTF_Quit();
}

std::optional<Bitmap> TextRasterizer::render(std::string_view text, int pixelSize, bool bold, int wrapWidth, LineAlign align,
                                             int outline) {
    if (text.empty() || pixelSize < 1) return std::nullopt;
    TTF_Font* font = fonts_->get(std::min(pixelSize, MAX_PIXEL_SIZE), bold, std::max(outline, 0));
    if (!font) return std::nullopt;
    TTF_SetFontWrappedAlign(font, align == LineAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    const std::string line(text);
    SDL_Surface* set = TTF_RenderUTF8_Blended_Wrapped(font, line.c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(std::max(wrapWidth, 0)));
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

int TextRasterizer::measure(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* font = pixelSize < 1 ? nullptr : fonts_->get(std::min(pixelSize, MAX_PIXEL_SIZE), bold, 0);
    if (!font || text.empty()) return 0;
    int w = 0, h = 0;
    const std::string line(text);
    return TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 ? w : 0;
}

}  // namespace quartet::sdl
