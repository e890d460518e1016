/*
 * Paints grey and white shapes by handing Bitmap::paint() a function that gives the colour and
 * coverage at a pixel centre. Measures are fractions of the bitmap's size, so a picture keeps its
 * proportions at different sizes.
 */
#include "backends/sdl/BoardArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/sdl/ArtShapes.h"

namespace quartet::sdl::art {

void laneLine(Bitmap& b) {
    const float h = static_cast<float>(b.height());
    b.paint([&](float, float y) { return grey(1, smoothstep(0, 0.15f * h, y) * smoothstep(h, 0.85f * h, y)); });
}

// A bright thread across the board in a soft glow, brightest in the lanes and fading at the sides.
void hitLine(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    // The thread is 0.16 of the height thick, but at least 2 pixels, so it stays visible in a low
    // picture.
    const float half = std::max(1.0f, 0.08f * h);
    b.paint([&](float x, float y) {
        const float ends = smoothstep(0, 0.04f * w, x) * smoothstep(w, 0.96f * w, x);
        const float d = (y - h / 2) / (0.22f * h);
        const float glow = 0.45f * std::exp(-d * d);
        // The larger of thread and glow, not their sum, keeps coverage from passing 1 where they
        // overlap.
        return grey(1, ends * std::max(cover(std::fabs(y - h / 2) - half), glow));
    });
}

void gem(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    const float ox = (static_cast<float>(b.width()) - s) / 2, oy = (static_cast<float>(b.height()) - s) / 2;
    const auto at = [&](float fx, float fy) { return Point{ox + fx * s, oy + fy * s}; };
    const std::vector<Point> outline{at(0.3f, 0.16f), at(0.7f, 0.16f), at(0.92f, 0.4f), at(0.5f, 0.9f), at(0.08f, 0.4f)};
    const float girdle = oy + 0.4f * s, mid = ox + 0.5f * s;
    // The glow goes down first, because paint() lays colour over what is there and the body must
    // cover it.
    b.paint([&](float x, float y) { return grey(1, 0.4f * soft(polygon({x, y}, outline), 0.1f * s)); });
    b.paint([&](float x, float y) {
        const float d = polygon({x, y}, outline);
        float shade;
        // The bright top facet narrows downwards: its half width is 0.2 s at the top edge,
        // matching the outline, and 0.128 s at the girdle.
        if (y < girdle) shade = std::fabs(x - mid) < 0.2f * s - (y - oy - 0.16f * s) * 0.3f ? 1.0f : 0.86f;
        else shade = x < mid ? 0.78f : 0.6f;
        const float edge = smoothstep(-0.05f * s, -0.02f * s, d);
        return grey(shade - 0.3f * edge, cover(d));
    });
}

void gemShine(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    const Point spark{(static_cast<float>(b.width()) - s) / 2 + 0.36f * s, (static_cast<float>(b.height()) - s) / 2 + 0.3f * s};
    b.paint([&](float x, float y) {
        const float dx = std::fabs(x - spark.x), dy = std::fabs(y - spark.y);
        // Two crossed bars, each 0.18 s long and 0.045 s thick: the factor 4 thins one axis, and
        // min joins the two.
        return grey(1, 0.9f * cover(std::min(std::max(dx * 4, dy), std::max(dx, dy * 4)) - 0.09f * s));
    });
}

// A bright core over most of the picture and a glow at its rim.
void particle(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    const Point c{static_cast<float>(b.width()) / 2, static_cast<float>(b.height()) / 2};
    b.paint([&](float x, float y) {
        const float r = length(x - c.x, y - c.y) / (0.5f * s);
        // The core is full up to half the radius and gone at 0.72, where the glow of about 0.07
        // carries on to the rim.
        const float core = 1 - smoothstep(0.5f, 0.72f, r);
        const float glow = 0.5f * std::pow(clamp01(1 - r), 1.5f);
        return grey(1, std::max(core, glow));
    });
}

}  // namespace quartet::sdl::art
