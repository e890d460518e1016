#pragma once
// Pixels in memory, painted on the CPU before they become a texture: 8-bit RGBA with straight
// alpha, rows from the top. Shapes are laid over what is there with the "over" rule, and a
// transparent pixel keeps a colour, so that a stretched texture has no dark fringes.
#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

namespace quartet::sdl {

class Bitmap {
public:
    /// A transparent picture; sizes below 1 become 1.
    Bitmap(int width, int height, engine::Color clearColor = {1, 1, 1, 0});
    /// A copy of RGBA rows, pitch bytes apart.
    Bitmap(int width, int height, const std::uint8_t* rgba, int pitch);

    /// Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    /// The bytes, R G B A per pixel, rows from the top.
    const std::uint8_t* data() const { return pixels_.data(); }
    /// Bytes per row.
    int pitch() const { return width_ * 4; }

    /// The pixel at (x, y); outside the picture, transparent.
    engine::Color at(int x, int y) const;
    /// Sets a pixel outright.
    void set(int x, int y, engine::Color color);
    /// Lays a colour over a pixel, covering the given fraction of it (0..1).
    void blend(int x, int y, engine::Color color, float coverage);
    /// Lays another picture over this one with its top-left corner at (x, y), tinted.
    void draw(const Bitmap& source, int x, int y, engine::Color tint = engine::Color::WHITE);
    /// This picture's shape in one colour, its edge softened by a blur of that many pixels (shadows, glows).
    Bitmap silhouette(engine::Color color, int blurRadius) const;

    /// Calls shade(x + 0.5, y + 0.5) for every pixel centre and lays the colour it returns over
    /// the pixel; the colour's alpha is its coverage.
    template <class Shade>
    void paint(Shade&& shade) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const engine::Color c = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                if (c.a > 0) blend(x, y, {c.r, c.g, c.b, 1}, c.a);
            }
    }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace quartet::sdl
