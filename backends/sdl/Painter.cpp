#include "backends/sdl/Painter.h"

#include "backends/sdl/DrawBatcher.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace quartet::sdl {

namespace {

// A texture's picture fills at least this share of itself opaquely before its opaque middle is
// drawn apart from its edges: below it the extra pieces cost more than the blending they save.
constexpr float LEAST_OPAQUE_SHARE = 0.5f;
constexpr int SMALLEST_SPLIT_SIDE = 32;  // pixels; a smaller picture costs little to blend whole

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color sdlColor(engine::Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

// A box of a texture in fractions of its sides.
struct Span {
    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
    bool empty() const { return s1 <= s0 || t1 <= t0; }
};

// The largest box around the picture's middle whose every pixel is opaque, found from the middle
// row outwards; empty when the middle is not opaque. A smoothed texture blends each pixel with its
// neighbours, so its box keeps a pixel clear of every edge that is not the picture's own.
Span opaqueMiddle(int width, int height, const std::uint8_t* rgba, int pitch, bool smoothed) {
    const auto opaque = [&](int x, int y) { return rgba[static_cast<std::ptrdiff_t>(y) * pitch + x * 4 + 3] == 255; };
    const int my = height / 2;
    int x0 = width / 2, x1 = width / 2;
    if (width == 0 || height == 0 || !opaque(x0, my)) return {0, 0, 0, 0};
    while (x0 > 0 && opaque(x0 - 1, my)) --x0;
    while (x1 + 1 < width && opaque(x1 + 1, my)) ++x1;
    const auto rowOpaque = [&](int y) {
        for (int x = x0; x <= x1; ++x)
            if (!opaque(x, y)) return false;
        return true;
    };
    int y0 = my, y1 = my;
    while (y0 > 0 && rowOpaque(y0 - 1)) --y0;
    while (y1 + 1 < height && rowOpaque(y1 + 1)) ++y1;
    const int inset = smoothed ? 1 : 0;
    const auto edge = [inset](int at, int side, bool low) { return low ? (at > 0 ? at + inset : 0) : (at + 1 < side ? at + 1 - inset : side); };
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return {static_cast<float>(edge(x0, width, true)) / w, static_cast<float>(edge(y0, height, true)) / h,
            static_cast<float>(edge(x1, width, false)) / w, static_cast<float>(edge(y1, height, false)) / h};
}

engine::Color mix(engine::Color a, engine::Color b, float f) { return engine::Color::lerp(a, b, f); }

// The point of a four-cornered shape at fractions s across and t down, corners clockwise from the top left.
Vertex pointOf(const std::array<Vertex, 4>& c, float s, float t) {
    const auto at = [s, t](auto v0, auto v1, auto v2, auto v3) {
        const auto top = v0 + (v1 - v0) * s, bottom = v3 + (v2 - v3) * s;
        return top + (bottom - top) * t;
    };
    return {at(c[0].position, c[1].position, c[2].position, c[3].position),
            mix(mix(c[0].color, c[1].color, s), mix(c[3].color, c[2].color, s), t), at(c[0].uv, c[1].uv, c[2].uv, c[3].uv)};
}

std::array<Vertex, 4> pieceOf(const std::array<Vertex, 4>& c, Span p) {
    return {pointOf(c, p.s0, p.t0), pointOf(c, p.s1, p.t0), pointOf(c, p.s1, p.t1), pointOf(c, p.s0, p.t1)};
}

float distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool sameColor(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A whole picture on a parallelogram in one colour: its pieces are drawn exactly as the whole would be.
bool splittable(const std::array<Vertex, 4>& c) {
    constexpr float NEAR = 0.01f;
    const engine::Vec2 skew = c[0].position + c[2].position - c[1].position - c[3].position;
    return std::fabs(skew.x) < NEAR && std::fabs(skew.y) < NEAR && c[0].uv == engine::Vec2{0, 0} && c[1].uv == engine::Vec2{1, 0} &&
           c[2].uv == engine::Vec2{1, 1} && c[3].uv == engine::Vec2{0, 1} && sameColor(c[0].color, c[1].color) &&
           sameColor(c[0].color, c[2].color) && sameColor(c[0].color, c[3].color);
}

constexpr std::array<int, 6> TWO_TRIANGLES{0, 1, 2, 0, 2, 3};

}  // namespace

struct Painter::Surface {
    struct Texture {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        Span opaque;
        float width = 0, height = 0;
        bool smoothed = false;

        // Smoothed, or pixel for pixel with no pixel centre on a texel's edge: pieces of it then
        // sample as the whole does. (On an edge, each piece's own interpolation may round to the
        // texel on the other side of it.)
        bool drawnAsPainted(const std::array<Vertex, 4>& c) const {
            constexpr float NEAR = 0.01f;
            const auto offCentre = [](float v) { return std::fabs(v - std::floor(v) - 0.5f) > NEAR; };
            return smoothed || (std::fabs(distance(c[0].position, c[1].position) - width) < NEAR &&
                                std::fabs(distance(c[0].position, c[3].position) - height) < NEAR && offCentre(c[0].position.x) &&
                                offCentre(c[0].position.y));
        }
    };

    SDL_Renderer* renderer = nullptr;
    std::unordered_map<int, Texture> textures;
    int nextTexture = 1;
    std::vector<SDL_Vertex> scratch;
    DrawBatcher batches{[this](const DrawBatcher::Batch& b) { submit(b); }};

    void submit(const DrawBatcher::Batch& batch) {
        SDL_Texture* t = nullptr;
        if (batch.state.texture != 0) {
            const auto it = textures.find(batch.state.texture);
            if (it == textures.end()) return;
            t = it->second.texture;
            // SDL takes the blend with each drawing command, so the texture's own comes back for the next.
            SDL_SetTextureBlendMode(t, batch.state.blended ? it->second.blend : SDL_BLENDMODE_NONE);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, batch.state.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        scratch.clear();
        for (const Vertex& v : batch.vertices) scratch.push_back({{v.position.x, v.position.y}, sdlColor(v.color), {v.uv.x, v.uv.y}});
        SDL_RenderGeometry(renderer, t, scratch.data(), static_cast<int>(scratch.size()), batch.indices.data(),
                           static_cast<int>(batch.indices.size()));
    }
};

Painter::Painter(Window& window) : window_(window), surface_(std::make_unique<Surface>()) {
    SDL_Window* w = SDL_GetWindowFromID(window.id());
    // The window's renderer must exist by now: it is looked up only here.
    surface_->renderer = w ? SDL_GetRenderer(w) : nullptr;
}

Painter::~Painter() {
    for (auto& [id, texture] : surface_->textures) SDL_DestroyTexture(texture.texture);
}

int Painter::createTexture(const Bitmap& bitmap, Blend blend, bool scaled) {
    return createTexture(bitmap.width(), bitmap.height(), bitmap.data(), bitmap.pitch(), blend, scaled);
}

int Painter::createTexture(const engine::Texture& picture) {
    // The picture's rows are packed at four bytes a pixel: a width of 100 gives a pitch of 400.
    return createTexture(picture.width(), picture.height(), picture.rgba().data(), picture.width() * 4, Blend::Normal, true);
}

int Painter::createTexture(int width, int height, const std::uint8_t* rgba, int pitch, Blend blend, bool scaled) {
    SDL_Renderer* r = surface_->renderer;
    if (!r) return 0;
    SDL_Texture* texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return 0;
    SDL_UpdateTexture(texture, nullptr, rgba, pitch);
    const SDL_BlendMode mode = blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureScaleMode(texture, scaled ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    Span opaque = mode == SDL_BLENDMODE_BLEND ? opaqueMiddle(width, height, rgba, pitch, scaled) : Span{0, 0, 0, 0};
    const bool worthSplitting = width >= SMALLEST_SPLIT_SIDE && height >= SMALLEST_SPLIT_SIDE;
    if (!worthSplitting || opaque.empty() || (opaque.s1 - opaque.s0) * (opaque.t1 - opaque.t0) < LEAST_OPAQUE_SHARE) opaque = {0, 0, 0, 0};
    const int id = surface_->nextTexture++;
    surface_->textures.emplace(id, Surface::Texture{texture, mode, opaque, static_cast<float>(width), static_cast<float>(height), scaled});
    return id;
}

void Painter::destroyTexture(int texture) {
    const auto it = surface_->textures.find(texture);
    if (it == surface_->textures.end()) return;
    surface_->batches.flush();  // what is queued may draw with it
    SDL_DestroyTexture(it->second.texture);
    surface_->textures.erase(it);
}

int Painter::maxTextureSize() const {
    SDL_RendererInfo info;
    if (!surface_->renderer || SDL_GetRendererInfo(surface_->renderer, &info) != 0 || info.max_texture_width <= 0) return 2048;
    // The smaller side counts, so a square of this size fits: 16384 by 8192 gives 8192. Where no
    // limit is known, the line above answers 2048.
    return std::min(info.max_texture_width, info.max_texture_height > 0 ? info.max_texture_height : info.max_texture_width);
}

void Painter::beginFrame(engine::Color bars) {
    SDL_Renderer* r = surface_->renderer;
    if (!r) return;
    surface_->batches.flush();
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
    surface_->batches.flush();
    const SDL_Color c = sdlColor(color);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    const PixelRect b = window_.board();
    const SDL_Rect all{0, 0, b.w, b.h};
    SDL_RenderFillRect(r, &all);
}

void Painter::drawTriangles(int texture, std::span<const Vertex> vertices, std::span<const int> indices, bool opaque) {
    if (!surface_->renderer || vertices.empty() || indices.empty()) return;
    if (texture != 0 && !surface_->textures.contains(texture)) return;
    surface_->batches.add({texture, texture != 0 || !opaque}, vertices, indices);
}

void Painter::drawQuad(int texture, const std::array<Vertex, 4>& corners, bool opaque) {
    if (texture == 0) {
        drawTriangles(0, corners, TWO_TRIANGLES, opaque);
        return;
    }
    const auto it = surface_->textures.find(texture);
    if (it == surface_->textures.end()) return;
    const Span middle = it->second.opaque;
    if (middle.empty() || corners[0].color.a < 1 || !splittable(corners) || !it->second.drawnAsPainted(corners)) {
        drawTriangles(texture, corners, TWO_TRIANGLES);
        return;
    }
    // The opaque middle written outright, the edges around it laid over.
    const Span edges[4] = {{0, 0, 1, middle.t0}, {0, middle.t1, 1, 1}, {0, middle.t0, middle.s0, middle.t1}, {middle.s1, middle.t0, 1, middle.t1}};
    for (const Span& edge : edges)
        if (!edge.empty()) surface_->batches.add({texture, true}, pieceOf(corners, edge), TWO_TRIANGLES);
    surface_->batches.add({texture, false}, pieceOf(corners, middle), TWO_TRIANGLES);
}

void Painter::setClip(std::optional<PixelRect> box) {
    SDL_Renderer* r = surface_->renderer;
    if (!r) return;
    // The clip is relative to the viewport, which is the board. SDL queues the change among the
    // drawing commands, so what was drawn before it keeps the clip it was drawn with.
    surface_->batches.flush();
    if (!box) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    const SDL_Rect rect{box->x, box->y, std::max(0, box->w), std::max(0, box->h)};
    SDL_RenderSetClipRect(r, &rect);
}

void Painter::present() {
    if (!surface_->renderer) return;
    surface_->batches.flush();
    SDL_RenderPresent(surface_->renderer);
    // SDL's renderer rewrites every touch position relative to its drawing area as the touch
    // arrives; between frames that area is the whole window, so touches keep window fractions.
    SDL_RenderSetViewport(surface_->renderer, nullptr);
}

void Painter::finish() {
    if (!surface_->renderer) return;
    surface_->batches.flush();
    // Reading one pixel back makes the surface finish all drawing before it.
    Uint32 pixel = 0;
    const SDL_Rect one{window_.board().x, window_.board().y, 1, 1};
    SDL_RenderReadPixels(surface_->renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

Bitmap Painter::readBoard() const {
    const PixelRect b = window_.board();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(b.w) * static_cast<std::size_t>(b.h) * 4);
    surface_->batches.flush();
    // With no rectangle SDL reads the viewport, which is the board.
    if (!surface_->renderer || SDL_RenderReadPixels(surface_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), b.w * 4) != 0)
        return Bitmap(b.w, b.h, engine::Color::CLEAR);
    return Bitmap(b.w, b.h, rgba.data(), b.w * 4);
}

engine::Result<void> Painter::savePng(const std::filesystem::path& path) const {
    const Bitmap board = readBoard();
    // The surface borrows the bitmap's pixels without copying, so board has to outlive it; the
    // cast only satisfies SDL's signature, as saving just reads them.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(board.data()), board.width(), board.height(), 32,
                                                            board.pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!image) return engine::Error{"cannot write the screenshot " + path.string() + ": " + SDL_GetError()};
    // Written beside the target and renamed over it, so a failed write leaves no half file.
    std::filesystem::path partial = path;
    partial += ".part";
    const bool written = IMG_SavePNG(image, partial.string().c_str()) == 0;
    // Taken at once, before later calls can replace the library's error text.
    const std::string why = written ? std::string() : IMG_GetError();
    SDL_FreeSurface(image);
    std::error_code ec;
    if (written) std::filesystem::rename(partial, path, ec);
    if (written && !ec) return {};
    // Copied before the remove below, which writes its own result into ec.
    const std::string reason = written ? ec.message() : why;
    std::filesystem::remove(partial, ec);
    return engine::Error{"cannot write the screenshot " + path.string() + ": " + reason};
}

}  // namespace quartet::sdl
