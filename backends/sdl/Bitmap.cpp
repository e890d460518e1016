/*
 * Keeps colours as bytes but does its arithmetic in floats from 0 to 1, rounding back to bytes on
 * every write. Laying something over the picture goes through blend, which reads the pixel with at
 * and writes it with set; the bounds checks in those two let shapes hang over the edges without
 * harm. silhouette works apart from that path: it takes the alpha channel alone, blurs it and
 * returns a new picture.
 */
#include "backends/sdl/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace quartet::sdl {

namespace {
// The clamp must come before the cast, or a value above 1 would wrap round; 0.5 becomes 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
float toFloat(std::uint8_t v) { return static_cast<float>(v) / 255.0f; }
}  // namespace

// The pixel count uses the clamped members, so width_ and height_ must stay declared before
// pixels_.
Bitmap::Bitmap(int width, int height, engine::Color clearColor)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    const std::uint8_t clear[4] = {toByte(clearColor.r), toByte(clearColor.g), toByte(clearColor.b), toByte(clearColor.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(clear, clear + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
}

Bitmap::Bitmap(int width, int height, const std::uint8_t* rgba, int pitch) : Bitmap(width, height) {
    for (int y = 0; y < height_; ++y)
        std::copy(rgba + static_cast<std::ptrdiff_t>(y) * pitch, rgba + static_cast<std::ptrdiff_t>(y) * pitch + width_ * 4,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ * 4);
}

engine::Color Bitmap::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return engine::Color::CLEAR;
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    return {toFloat(p[0]), toFloat(p[1]), toFloat(p[2]), toFloat(p[3])};
}

void Bitmap::set(int x, int y, engine::Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    p[0] = toByte(color.r);
    p[1] = toByte(color.g);
    p[2] = toByte(color.b);
    p[3] = toByte(color.a);
}

void Bitmap::blend(int x, int y, engine::Color color, float coverage) {
    // Returning at zero also guards the division below: from here on out is at least a, so it is
    // above 0.
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    const engine::Color under = at(x, y);
    const float out = a + under.a * (1 - a);
    // An almost empty pixel takes the new colour whole, so its colour is never undefined.
    if (under.a <= 0.0f) {
        set(x, y, {color.r, color.g, color.b, out});
        return;
    }
    // Each colour is weighted by the alpha it adds. Half cover over a half-clear pixel gives out =
    // 0.75, of which the top supplies 0.5 (two thirds) and the bottom 0.25.
    const auto mix = [&](float top, float bottom) { return (top * a + bottom * under.a * (1 - a)) / out; };
    set(x, y, {mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), out});
}

void Bitmap::draw(const Bitmap& source, int x, int y, engine::Color tint) {
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx) {
            // The source's alpha travels as coverage and the colour's own alpha is 1, so it is
            // multiplied in once.
            const engine::Color c = source.at(sx, sy);
            if (c.a > 0) blend(x + sx, y + sy, {c.r * tint.r, c.g * tint.g, c.b * tint.b, 1}, c.a * tint.a);
        }
}

// Three box blurs in a row come close to a Gaussian one.
Bitmap Bitmap::silhouette(engine::Color color, int blurRadius) const {
    const std::size_t w = static_cast<std::size_t>(width_), h = static_cast<std::size_t>(height_);
    std::vector<float> alpha(w * h), scratch(w * h);
    for (std::size_t i = 0; i < w * h; ++i) alpha[i] = toFloat(pixels_[i * 4 + 3]);
    const int r = std::max(blurRadius, 0);
    // Blurs lines of count values lying step apart, so one routine serves rows and columns. A
    // running sum makes the cost per pixel independent of the radius, and the end values repeat
    // past the edges: with r = 1 the first sum is f0 + f0 + f1, the next f0 + f1 + f2.
    const auto pass = [&](std::vector<float>& from, std::vector<float>& to, std::size_t count, std::size_t lines, std::size_t step,
                          std::size_t lineStep) {
        const float norm = 1.0f / static_cast<float>(2 * r + 1);
        for (std::size_t line = 0; line < lines; ++line) {
            const std::size_t base = line * lineStep;
            float sum = 0;
            for (int k = -r; k <= r; ++k) {
                const auto i = static_cast<std::size_t>(std::clamp<long>(k, 0, static_cast<long>(count) - 1));
                sum += from[base + i * step];
            }
            for (std::size_t i = 0; i < count; ++i) {
                to[base + i * step] = sum * norm;
                const auto out = static_cast<std::size_t>(std::clamp<long>(static_cast<long>(i) - r, 0, static_cast<long>(count) - 1));
                const auto in = static_cast<std::size_t>(std::clamp<long>(static_cast<long>(i) + r + 1, 0, static_cast<long>(count) - 1));
                sum += from[base + in * step] - from[base + out * step];
            }
        }
    };
    if (r > 0) {
        for (int round = 0; round < 3; ++round) {
            // The second pass writes back into alpha, so the result is there after each round.
            pass(alpha, scratch, w, h, 1, w);
            pass(scratch, alpha, h, w, w, 1);
        }
    }
    Bitmap out(width_, height_, {color.r, color.g, color.b, 0});
    // set, unlike blend, stores the colour even where alpha is 0.
    for (std::size_t i = 0; i < w * h; ++i) {
        const auto x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        out.set(x, y, {color.r, color.g, color.b, alpha[i] * color.a});
    }
    return out;
}

}  // namespace quartet::sdl
