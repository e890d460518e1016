#pragma once
// The shapes and shades every picture drawn by code is made of: distances to shapes in pixels, y
// pointing down, negative inside; the coverage an edge gives; grey tints; the soft shadow under
// raised things. Small and called at every pixel, so they are inline.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "backends/sdl/Bitmap.h"
#include "engine/render/Color.h"

namespace quartet::sdl::art {

using engine::Color;

struct Point {
    float x, y;
};

struct Box {
    float x0, y0, x1, y1;
};

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// std::hypot guards against overflow that pictures never reach, at several times the cost.
inline float length(float x, float y) { return std::sqrt(x * x + y * y); }

inline float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// A box whose upper and lower corners may be rounded differently.
inline float roundBox(Point p, Box b, float radiusTop, float radiusBottom) {
    const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    const float hx = (b.x1 - b.x0) / 2, hy = (b.y1 - b.y0) / 2;
    const float r = std::min(p.y < cy ? radiusTop : radiusBottom, std::min(hx, hy));
    const float qx = std::fabs(p.x - cx) - hx + r, qy = std::fabs(p.y - cy) - hy + r;
    return std::min(std::max(qx, qy), 0.0f) + length(std::max(qx, 0.0f), std::max(qy, 0.0f)) - r;
}

inline float pill(Point p, Box b) { return roundBox(p, b, (b.y1 - b.y0) / 2, (b.y1 - b.y0) / 2); }

inline float circle(Point p, Point c, float r) { return length(p.x - c.x, p.y - c.y) - r; }

// A segment of thickness 2r from a to b (a capsule).
inline float capsule(Point p, Point a, Point b, float r) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float wx = p.x - a.x, wy = p.y - a.y;
    const float t = clamp01((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-6f));
    return length(wx - ex * t, wy - ey * t) - r;
}

inline float polygon(Point p, const std::vector<Point>& v) {
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = p.x - v[i].x, wy = p.y - v[i].y;
        const float t = clamp01((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-6f));
        const float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Anti-aliased coverage of a shape from its distance.
// Coverage with an edge softened over `blur` pixels each way.
inline float cover(float d) { return clamp01(0.5f - d); }
inline float soft(float d, float blur) { return 1 - smoothstep(-blur, blur, d); }

inline Color grey(float v, float a) { return {v, v, v, a}; }

using Shape = std::function<float(Point)>;

// Black, blurred and moved down: the soft shadow under raised things.
inline void shadow(Bitmap& b, const Shape& shape, float offset, float blur, float alpha) {
    b.paint([&](float x, float y) { return Color{0, 0, 0, alpha * soft(shape({x, y - offset}), blur)}; });
}

constexpr Color rgb(std::uint32_t v) {
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f, 1};
}

constexpr float PI = std::numbers::pi_v<float>;

// The largest square centred in the picture: round pictures are drawn inside it.
struct Square {
    Point c;
    float s;
};

inline Square squareOf(const Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    return {{w / 2, h / 2}, std::min(w, h)};
}

// A point of a square given as fractions of its size from its centre.
inline Point within(Square q, float fx, float fy) { return {q.c.x + fx * q.s, q.c.y + fy * q.s}; }

// An arc of thickness 2r on the circle of the given radius around c, reaching halfSpan radians
// either side of the direction `facing` (y down), with round ends.
inline float arc(Point p, Point c, float radius, float facing, float halfSpan, float r) {
    const float off = std::fabs(std::remainder(std::atan2(p.y - c.y, p.x - c.x) - facing, 2 * PI));
    const float far = length(p.x - c.x, p.y - c.y);
    if (off <= halfSpan) return std::fabs(far - radius) - r;
    // Past the arc, the nearer end is the one on the same side; the law of cosines gives how far.
    return std::sqrt(std::max(far * far + radius * radius - 2 * far * radius * std::cos(off - halfSpan), 0.0f)) - r;
}

// A square standing on its corner around c, reaching `reach` from c to each corner.
inline float diamond(Point p, Point c, float reach) {
    constexpr float ROOT_HALF = std::numbers::sqrt2_v<float> / 2;
    const float half = reach * ROOT_HALF;
    const float u = (p.x - c.x + p.y - c.y) * ROOT_HALF, v = (p.x - c.x - p.y + c.y) * ROOT_HALF;
    return roundBox({u, v}, {-half, -half, half, half}, 0, 0);
}

// A heart `width` wide around c: a square on its corner with a round lobe on each upper side.
inline float heart(Point p, Point c, float width) {
    const float d = width / (1 + std::numbers::sqrt2_v<float>);
    const float tip = c.y + 0.52f * width;
    const float lobeR = d / std::numbers::sqrt2_v<float>;
    const float lobes = std::min(circle(p, {c.x - d / 2, tip - 1.5f * d}, lobeR), circle(p, {c.x + d / 2, tip - 1.5f * d}, lobeR));
    return std::min(diamond(p, {c.x, tip - d}, d), lobes);
}

// The heart drawn in a square of size s, its tip rounded.
inline float heartIn(Point p, Square q) { return heart(p, q.c, 0.74f * q.s) - 0.025f * q.s; }

// A darker band just inside a shape's edge, so a light body still shows where it ends.
inline float edgeShade(float d, float s) { return 0.25f * smoothstep(-0.06f * s, -0.02f * s, d); }

// The light at distance d inside a shape spanning top..bottom: a rim along the edge and a gloss
// inset from it, both over the upper part only.
inline float glossAt(float d, float y, float top, float bottom, float inset) {
    const float down = clamp01((y - top) / std::max(bottom - top, 1.0f));
    const float rim = cover(d) * smoothstep(-2.5f, -1.0f, d) * 0.35f * (1 - smoothstep(0.0f, 0.6f, down));
    const float sheen = cover(d + inset) * 0.24f * (1 - smoothstep(0.0f, 0.5f, down));
    return std::max(rim, sheen);
}

// A play sign s high either side of c, pointing right; its corners want rounding by 0.06 s.
inline std::vector<Point> playTriangle(Point c, float s) {
    return {{c.x - 0.7f * s, c.y - s}, {c.x + 1.05f * s, c.y}, {c.x - 0.7f * s, c.y + s}};
}
}  // namespace quartet::sdl::art
