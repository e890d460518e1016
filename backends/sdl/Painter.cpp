#include "backends/sdl/Painter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace quartet::sdl {

namespace {
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color sdlColor(engine::Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }
}  // namespace

struct Painter::Surface {
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<int, SDL_Texture*> textures;
    int nextTexture = 1;
    std::vector<SDL_Vertex> scratch;
};

Painter::Painter(Window& window) : window_(window), surface_(std::make_unique<Surface>()) {
    SDL_Window* w = SDL_GetWindowFromID(window.id());
    surface_->renderer = w ? SDL_GetRenderer(w) : nullptr;
}

Painter::~Painter() {
    for (auto& [id, texture] : surface_->textures) SDL_DestroyTexture(texture);
}

int Painter::createTexture(const Bitmap& bitmap, Blend blend, bool scaled) {
    return createTexture(bitmap.width(), bitmap.height(), bitmap.data(), bitmap.pitch(), blend, scaled);
}

int Painter::createTexture(const engine::Texture& picture) {
    return createTexture(picture.width(), picture.height(), picture.rgba().data(), picture.width() * 4, Blend::Normal, true);
}

int Painter::createTexture(int width, int height, const std::uint8_t* rgba, int pitch, Blend blend, bool scaled) {
    SDL_Renderer* r = surface_->renderer;
    if (!r) return 0;
    SDL_Texture* texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return 0;
    SDL_UpdateTexture(texture, nullptr, rgba, pitch);
    SDL_SetTextureBlendMode(texture, blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, scaled ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const int id = surface_->nextTexture++;
    surface_->textures.emplace(id, texture);
    return id;
}

void Painter::destroyTexture(int texture) {
    const auto it = surface_->textures.find(texture);
    if (it == surface_->textures.end()) return;
    SDL_DestroyTexture(it->second);
    surface_->textures.erase(it);
}

int Painter::maxTextureSize() const {
    SDL_RendererInfo info;
    if (!surface_->renderer || SDL_GetRendererInfo(surface_->renderer, &info) != 0 || info.max_texture_width <= 0) return 2048;
    return std::min(info.max_texture_width, info.max_texture_height > 0 ? info.max_texture_height : info.max_texture_width);
}

void Painter::beginFrame(engine::Color bars) {
    SDL_Renderer* r = surface_->renderer;
    if (!r) return;
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderSetViewport(r, nullptr);
    const PixelRect b = window_.board();
    const engine::Vec2 size = window_.drawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Only the bars: the board is drawn over whole, and every full pass costs.
    const SDL_Rect sides[4] = {{0, 0, b.x, h}, {b.x + b.w, 0, w - b.x - b.w, h}, {b.x, 0, b.w, b.y}, {b.x, b.y + b.h, b.w, h - b.y - b.h}};
    const SDL_Color c = sdlColor(bars);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    for (const SDL_Rect& side : sides)
        if (side.w > 0 && side.h > 0) SDL_RenderFillRect(r, &side);
    const SDL_Rect board{b.x, b.y, b.w, b.h};
    SDL_RenderSetViewport(r, &board);
}

void Painter::clearBoard(engine::Color color) {
    SDL_Renderer* r = surface_->renderer;
    if (!r) return;
    const SDL_Color c = sdlColor(color);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    const PixelRect b = window_.board();
    const SDL_Rect all{0, 0, b.w, b.h};
    SDL_RenderFillRect(r, &all);
}

void Painter::drawTriangles(int texture, std::span<const Vertex> vertices, std::span<const int> indices, bool opaque) {
    SDL_Renderer* r = surface_->renderer;
    if (!r || vertices.empty() || indices.empty()) return;
    SDL_Texture* t = nullptr;
    if (texture != 0) {
        const auto it = surface_->textures.find(texture);
        if (it == surface_->textures.end()) return;
        t = it->second;
    } else {
        SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    auto& out = surface_->scratch;
    out.clear();
    for (const Vertex& v : vertices) out.push_back({{v.position.x, v.position.y}, sdlColor(v.color), {v.uv.x, v.uv.y}});
    SDL_RenderGeometry(r, t, out.data(), static_cast<int>(out.size()), indices.data(), static_cast<int>(indices.size()));
}

void Painter::drawQuad(int texture, const std::array<Vertex, 4>& corners, bool opaque) {
    static constexpr std::array<int, 6> TWO_TRIANGLES{0, 1, 2, 0, 2, 3};
    drawTriangles(texture, corners, TWO_TRIANGLES, opaque);
}

void Painter::setClip(std::optional<PixelRect> box) {
    SDL_Renderer* r = surface_->renderer;
    if (!r) return;
    // The clip is relative to the viewport, which is the board. SDL queues the change among the
    // drawing commands, so what was drawn before it keeps the clip it was drawn with.
    if (!box) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    const SDL_Rect rect{box->x, box->y, std::max(0, box->w), std::max(0, box->h)};
    SDL_RenderSetClipRect(r, &rect);
}

void Painter::present() {
    if (!surface_->renderer) return;
    SDL_RenderPresent(surface_->renderer);
    // SDL's renderer rewrites every touch position relative to its drawing area as the touch
    // arrives; between frames that area is the whole window, so touches keep window fractions.
    SDL_RenderSetViewport(surface_->renderer, nullptr);
}

void Painter::finish() {
    if (!surface_->renderer) return;
    // Reading one pixel back makes the surface finish all drawing before it.
    Uint32 pixel = 0;
    const SDL_Rect one{window_.board().x, window_.board().y, 1, 1};
    SDL_RenderReadPixels(surface_->renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

Bitmap Painter::readBoard() const {
    const PixelRect b = window_.board();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(b.w) * static_cast<std::size_t>(b.h) * 4);
    // With no rectangle SDL reads the viewport, which is the board.
    if (!surface_->renderer || SDL_RenderReadPixels(surface_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), b.w * 4) != 0)
        return Bitmap(b.w, b.h, engine::Color::CLEAR);
    return Bitmap(b.w, b.h, rgba.data(), b.w * 4);
}

engine::Result<void> Painter::savePng(const std::filesystem::path& path) const {
    const Bitmap board = readBoard();
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(board.data()), board.width(), board.height(), 32,
                                                            board.pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!image) return engine::Error{"cannot write the screenshot " + path.string() + ": " + SDL_GetError()};
    // Written beside the target and renamed over it, so a failed write leaves no half file.
    std::filesystem::path partial = path;
    partial += ".part";
    const bool written = IMG_SavePNG(image, partial.string().c_str()) == 0;
    const std::string why = written ? std::string() : IMG_GetError();
    SDL_FreeSurface(image);
    std::error_code ec;
    if (written) std::filesystem::rename(partial, path, ec);
    if (written && !ec) return {};
    const std::string reason = written ? ec.message() : why;
    std::filesystem::remove(partial, ec);
    return engine::Error{"cannot write the screenshot " + path.string() + ": " + reason};
}

}  // namespace quartet::sdl
