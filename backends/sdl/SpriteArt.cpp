#include "backends/sdl/SpriteArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace quartet::sdl {

using engine::Color;

namespace {

// ---- shape distances, in pixels, y pointing down; negative inside ----

struct Point {
    float x, y;
};

struct Box {
    float x0, y0, x1, y1;
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// std::hypot guards against overflow that pictures never reach, at several times the cost.
float length(float x, float y) { return std::sqrt(x * x + y * y); }

float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// A box whose upper and lower corners may be rounded differently.
float roundBox(Point p, Box b, float radiusTop, float radiusBottom) {
    const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    const float hx = (b.x1 - b.x0) / 2, hy = (b.y1 - b.y0) / 2;
    const float r = std::min(p.y < cy ? radiusTop : radiusBottom, std::min(hx, hy));
    const float qx = std::fabs(p.x - cx) - hx + r, qy = std::fabs(p.y - cy) - hy + r;
    return std::min(std::max(qx, qy), 0.0f) + length(std::max(qx, 0.0f), std::max(qy, 0.0f)) - r;
}

float pill(Point p, Box b) { return roundBox(p, b, (b.y1 - b.y0) / 2, (b.y1 - b.y0) / 2); }

float circle(Point p, Point c, float r) { return length(p.x - c.x, p.y - c.y) - r; }

// A segment of thickness 2r from a to b (a capsule).
float capsule(Point p, Point a, Point b, float r) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float wx = p.x - a.x, wy = p.y - a.y;
    const float t = clamp01((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-6f));
    return length(wx - ex * t, wy - ey * t) - r;
}

float polygon(Point p, const std::vector<Point>& v) {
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
float cover(float d) { return clamp01(0.5f - d); }
// Coverage with an edge softened over `blur` pixels each way.
float soft(float d, float blur) { return 1 - smoothstep(-blur, blur, d); }

Color grey(float v, float a) { return {v, v, v, a}; }

using Shape = std::function<float(Point)>;

// Black, blurred and moved down: the soft shadow under raised things.
void shadow(Bitmap& b, const Shape& shape, float offset, float blur, float alpha) {
    b.paint([&](float x, float y) { return Color{0, 0, 0, alpha * soft(shape({x, y - offset}), blur)}; });
}

// ---- tiles ----

// How one piece of a tile sits in its picture: which ends are rounded and inset, whether the
// body gets the top-to-bottom shading of a lone tile.
struct TileShape {
    bool roundTop = true;
    bool roundBottom = true;
    bool lone = true;
};

struct TileFrame {
    Box body;
    float radiusTop, radiusBottom, width;
};

TileFrame tileFrame(int w, int h, const TileShape& s) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float mx = std::max(1.0f, 0.05f * fw), my = std::max(1.0f, 0.03f * fh), r = 0.16f * fw;
    // A square end runs past the picture so that stacked pieces join without a seam.
    const float over = r + 4;
    return {{mx, s.roundTop ? my : -over, fw - mx, s.roundBottom ? fh - my : fh + over}, s.roundTop ? r : 0, s.roundBottom ? r : 0, fw};
}

void tileBody(Bitmap& b, const TileShape& s, float baseShade) {
    const TileFrame f = tileFrame(b.width(), b.height(), s);
    const auto body = [f](Point p) { return roundBox(p, f.body, f.radiusTop, f.radiusBottom); };
    const float fh = static_cast<float>(b.height());
    const float top = std::max(f.body.y0, 0.0f), bottom = std::min(f.body.y1, fh);
    const float margin = f.body.x0;
    // A halo of the tile's own colour: on the dark boards it glows, where a shadow would vanish.
    b.paint([&](float x, float y) { return grey(1, 0.3f * std::pow(clamp01(1 - body({x, y}) / margin), 2.0f)); });
    const float cx = (f.body.x0 + f.body.x1) / 2, hx = (f.body.x1 - f.body.x0) / 2;
    b.paint([&](float x, float y) {
        const float d = body({x, y});
        const float across = std::pow(std::fabs(x - cx) / hx, 4.0f);
        const float down = s.lone ? (y - top) / std::max(bottom - top, 1.0f) : 0.5f;
        // The lower lip is darker, as the side of a key seen from above.
        const float lip = s.roundBottom ? smoothstep(bottom - 0.035f * fh, bottom - 0.02f * fh, y) * 0.22f : 0.0f;
        return grey(baseShade - 0.24f * down - 0.1f * across - lip, cover(d));
    });
}

// The light a lone tile catches, in white: a rim along its upper edge and a gloss over its top.
void tileShine(Bitmap& b) {
    const TileShape s;
    const TileFrame f = tileFrame(b.width(), b.height(), s);
    const auto body = [f](Point p) { return roundBox(p, f.body, f.radiusTop, f.radiusBottom); };
    const float fh = static_cast<float>(b.height());
    const float top = std::max(f.body.y0, 0.0f), bottom = std::min(f.body.y1, fh);
    b.paint([&](float x, float y) {
        const float d = body({x, y});
        const float down = (y - top) / std::max(bottom - top, 1.0f);
        const float rim = cover(d) * smoothstep(-3.0f, -1.2f, d) * 0.6f * (1 - smoothstep(0.0f, SpriteArt::TILE_SHINE_DEPTH, down));
        const float gloss = cover(d + 0.07f * f.width) * 0.26f * (1 - smoothstep(0.0f, 0.42f, down));
        return grey(1, std::max(rim, gloss));
    });
}

// The darker groove a long tile's finger follows, with a ring where the hold begins.
void holdGroove(Bitmap& b, float fromY, float toY, bool ring) {
    const float w = static_cast<float>(b.width());
    const Point a{w / 2, fromY}, e{w / 2, toY};
    const float r = 0.06f * w;
    b.paint([&](float x, float y) { return grey(0.6f, cover(capsule({x, y}, a, e, r))); });
    if (!ring) return;
    const float nodeR = 0.17f * w;
    b.paint([&](float x, float y) { return grey(0.6f, cover(circle({x, y}, a, nodeR))); });
    b.paint([&](float x, float y) { return grey(1, 0.9f * cover(std::fabs(circle({x, y}, a, nodeR)) - 0.02f * w)); });
}

float headNodeY(int w, int h) { return static_cast<float>(h) - 0.03f * static_cast<float>(h) - 0.26f * static_cast<float>(w); }

void shortTile(Bitmap& b) { tileBody(b, {}, 0.98f); }

// A play sign s high either side of c, pointing right; its corners want rounding by 0.06 s.
std::vector<Point> playTriangle(Point c, float s) { return {{c.x - 0.7f * s, c.y - s}, {c.x + 1.05f * s, c.y}, {c.x - 0.7f * s, c.y + s}}; }

void startTile(Bitmap& b) {
    tileBody(b, {}, 0.9f);
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const Point c{w / 2, h / 2};
    const float s = 0.17f * w;
    const std::vector<Point> play = playTriangle(c, s);
    b.paint([&](float x, float y) { return grey(0.45f, 0.45f * cover(circle({x, y}, c, 1.9f * s))); });
    b.paint([&](float x, float y) { return grey(1, cover(polygon({x, y}, play) - 0.06f * s)); });
    b.paint([&](float x, float y) { return grey(1, 0.85f * cover(std::fabs(circle({x, y}, c, 1.9f * s)) - 0.018f * w)); });
}

void longHead(Bitmap& b) {
    tileBody(b, {false, true, false}, 0.92f);
    holdGroove(b, headNodeY(b.width(), b.height()), -1.0f * static_cast<float>(b.height()), true);
}

void longTrack(Bitmap& b) {
    tileBody(b, {false, false, false}, 0.92f);
    const float h = static_cast<float>(b.height());
    holdGroove(b, 2 * h, -h, false);
}

void longEnd(Bitmap& b) {
    tileBody(b, {true, false, false}, 0.92f);
    const float h = static_cast<float>(b.height());
    holdGroove(b, 2 * h, 0.3f * h, false);
}

// Light along the groove and around the ring: drawn added over the head.
void longGlow(Bitmap& b) {
    const float w = static_cast<float>(b.width());
    const float nodeY = headNodeY(b.width(), b.height());
    b.paint([&](float x, float y) {
        const float dx = (x - w / 2) / (0.13f * w);
        const float beam = y < nodeY ? std::exp(-dx * dx) * 0.8f * smoothstep(0, 0.6f * nodeY, y) : 0.0f;
        const float d = length(x - w / 2, y - nodeY) / (0.32f * w);
        return grey(1, std::min(1.0f, beam + std::exp(-d * d) * 0.9f));
    });
}

void longCap(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const Box bar{0.12f * w, 0.3f * h, 0.88f * w, 0.7f * h};
    b.paint([&](float x, float y) { return grey(1, soft(pill({x, y}, bar), 0.25f * h)); });
}

void holdFill(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const TileFrame f = tileFrame(b.width(), b.height(), {});
    b.paint([&](float x, float y) { return grey(1, 0.8f * cover(roundBox({x, y}, {f.body.x0, 0, f.body.x1, h}, 0.16f * w, 0.16f * w))); });
}

void holdMarker(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    const Point c{static_cast<float>(b.width()) / 2, static_cast<float>(b.height()) / 2};
    b.paint([&](float x, float y) {
        const float ringD = (length(x - c.x, y - c.y) - 0.37f * s) / (0.07f * s);
        return grey(1, 0.55f * std::exp(-ringD * ringD));
    });
    b.paint([&](float x, float y) { return grey(1, cover(std::fabs(circle({x, y}, c, 0.37f * s)) - 0.035f * s)); });
    b.paint([&](float x, float y) { return grey(1, cover(circle({x, y}, c, 0.25f * s))); });
}

// ---- board and interface pieces ----

void laneLine(Bitmap& b) {
    const float h = static_cast<float>(b.height());
    b.paint([&](float, float y) { return grey(1, smoothstep(0, 0.15f * h, y) * smoothstep(h, 0.85f * h, y)); });
}

// A bright thread across the board in a soft glow, brightest in the lanes and fading at the sides.
void hitLine(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const float half = std::max(1.0f, 0.08f * h);
    b.paint([&](float x, float y) {
        const float ends = smoothstep(0, 0.04f * w, x) * smoothstep(w, 0.96f * w, x);
        const float d = (y - h / 2) / (0.22f * h);
        const float glow = 0.45f * std::exp(-d * d);
        return grey(1, ends * std::max(cover(std::fabs(y - h / 2) - half), glow));
    });
}

void gem(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    const float ox = (static_cast<float>(b.width()) - s) / 2, oy = (static_cast<float>(b.height()) - s) / 2;
    const auto at = [&](float fx, float fy) { return Point{ox + fx * s, oy + fy * s}; };
    const std::vector<Point> outline{at(0.3f, 0.16f), at(0.7f, 0.16f), at(0.92f, 0.4f), at(0.5f, 0.9f), at(0.08f, 0.4f)};
    const float girdle = oy + 0.4f * s, mid = ox + 0.5f * s;
    b.paint([&](float x, float y) { return grey(1, 0.4f * soft(polygon({x, y}, outline), 0.1f * s)); });
    b.paint([&](float x, float y) {
        const float d = polygon({x, y}, outline);
        float shade;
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
        return grey(1, 0.9f * cover(std::min(std::max(dx * 4, dy), std::max(dx, dy * 4)) - 0.09f * s));
    });
}

// The outline of a five-pointed star for a picture of size s around c, its tips slightly rounded.
std::vector<Point> starPoints(Point c, float s) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        constexpr float PI = std::numbers::pi_v<float>;
        const float angle = -PI / 2 + static_cast<float>(i) * PI / 5;
        const float r = (i % 2 == 0 ? 0.46f : 0.2f) * s;
        points.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    return points;
}

float starRounding(float s) { return 0.03f * s; }

// A solid star of size s around c: a soft glow, a body shaded downwards from `top` and a darker edge.
void solidStar(Bitmap& b, Point c, float s, float top) {
    const std::vector<Point> points = starPoints(c, s);
    const auto shape = [&](Point p) { return polygon(p, points) + starRounding(s); };
    b.paint([&](float x, float y) { return grey(1, 0.3f * soft(shape({x, y}), 0.08f * s)); });
    b.paint([&](float x, float y) {
        const float d = shape({x, y});
        const float edge = smoothstep(-0.06f * s, -0.03f * s, d);
        return grey(1.0f - 0.18f * ((y - top) / s) - 0.3f * edge, cover(d));
    });
}

void star(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    solidStar(b, {static_cast<float>(b.width()) / 2, static_cast<float>(b.height()) / 2 + 0.03f * s}, s, 0);
}

// The soft light at p on a star of size s around c.
float glintAt(Point p, Point c, float s) {
    const float r = length(p.x - c.x + 0.06f * s, p.y - c.y + 0.13f * s) / (0.2f * s);
    return 0.45f * std::exp(-r * r);
}

void starShine(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    const Point c{static_cast<float>(b.width()) / 2, static_cast<float>(b.height()) / 2 + 0.03f * s};
    b.paint([&](float x, float y) { return grey(1, glintAt({x, y}, c, s)); });
}

void roundedPanel(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const float r = std::max(2.0f, 0.035f * std::min(w, h));
    const Box box{0, 0, w, h};
    b.paint([&](float x, float y) {
        const float d = roundBox({x, y}, box, r, r);
        const float rim = smoothstep(-2.0f, -1.0f, d);
        return grey(0.92f + 0.08f * rim, cover(d));
    });
}

// The button's body above its shadow; a square button is round, a tall one stands upright, whole.
Box buttonBody(float w, float h) {
    const float top = 0.04f * h, bottom = 0.9f * h;
    const float margin = 0.03f * h;
    const float inset = w < 1.25f * (bottom - top) ? std::max((w - (bottom - top)) / 2, margin) : margin;
    return {inset, top, w - inset, bottom};
}

void button(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const Box body = buttonBody(w, h);
    const auto shape = [&](Point p) { return pill(p, body); };
    shadow(b, shape, 0.05f * h, 0.05f * h, 0.4f);
    b.paint([&](float x, float y) { return grey(1.0f - 0.25f * (y - body.y0) / (body.y1 - body.y0), cover(shape({x, y}))); });
}

void buttonShine(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const Box body = buttonBody(w, h);
    b.paint([&](float x, float y) {
        const float d = pill({x, y}, body);
        const float rim = cover(d) * smoothstep(-2.5f, -1.0f, d) * 0.3f;
        const float gloss = cover(d + 0.08f * h) * 0.22f * (1 - smoothstep(body.y0, body.y0 + 0.5f * (body.y1 - body.y0), y));
        return grey(1, std::max(rim, gloss));
    });
}

void bar(Bitmap& b, bool shaded) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const Box box{0, 0, w, h};
    b.paint([&](float x, float y) { return grey(shaded ? 1.0f - 0.25f * y / h : 1.0f, cover(pill({x, y}, box))); });
}

void barShine(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    b.paint([&](float x, float y) { return grey(1, 0.4f * cover(pill({x, y}, {h * 0.3f, h * 0.14f, w - h * 0.3f, h * 0.42f}))); });
}

void knob(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    const Point c{static_cast<float>(b.width()) / 2, static_cast<float>(b.height()) / 2};
    const auto shape = [&](Point p) { return circle(p, c, 0.4f * s); };
    shadow(b, shape, 0.04f * s, 0.06f * s, 0.4f);
    b.paint([&](float x, float y) { return grey(1.0f - 0.15f * (y - c.y + 0.4f * s) / (0.8f * s), cover(shape({x, y}))); });
}

// A bright core over most of the picture and a glow at its rim.
void particle(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    const Point c{static_cast<float>(b.width()) / 2, static_cast<float>(b.height()) / 2};
    b.paint([&](float x, float y) {
        const float r = length(x - c.x, y - c.y) / (0.5f * s);
        const float core = 1 - smoothstep(0.5f, 0.72f, r);
        const float glow = 0.5f * std::pow(clamp01(1 - r), 1.5f);
        return grey(1, std::max(core, glow));
    });
}

void plainBox(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const float r = 0.12f * std::min(w, h);
    b.paint([&](float x, float y) { return grey(1, cover(roundBox({x, y}, {0, 0, w, h}, r, r))); });
}

// ---- judgement words ----

struct WordStyle {
    const char* word;
    Color top, bottom, outline;
};

constexpr Color rgb(std::uint32_t v) {
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f, 1};
}

// The bold glyph size for a word: the wanted size, made smaller when the word would be wider than maxWidth.
int fittedSize(TextRasterizer& text, const char* word, float wanted, float maxWidth) {
    const int size = std::max(1, static_cast<int>(wanted));
    const int measured = text.measure(word, size, true);
    if (measured <= maxWidth) return size;
    return std::max(1, static_cast<int>(static_cast<float>(size) * maxWidth / static_cast<float>(measured)));
}

// A bold word with a dark outline, a fill shaded from top to bottom and a soft shadow.
void word(Bitmap& b, const WordStyle& style, TextRasterizer& text) {
    const int w = b.width(), h = b.height();
    const int size = fittedSize(text, style.word, 0.6f * static_cast<float>(h), 0.86f * static_cast<float>(w));
    const int outline = std::max(1, size / 14);
    const auto fill = text.render(style.word, size, true);
    const auto ring = text.render(style.word, size, true, 0, LineAlign::Center, outline);
    if (!fill || !ring) return;
    const int rx = (w - ring->width()) / 2, ry = (h - ring->height()) / 2;
    const int fx = rx + outline, fy = ry + outline;
    const int pad = std::max(2, size / 10);
    Bitmap padded(ring->width() + 2 * pad, ring->height() + 2 * pad);
    padded.draw(*ring, pad, pad);
    b.draw(padded.silhouette({0, 0, 0, 0.55f}, std::max(1, size / 24)), rx - pad, ry - pad + std::max(1, size / 16));
    b.draw(*ring, rx, ry, style.outline);
    for (int y = 0; y < fill->height(); ++y) {
        const Color shade = Color::lerp(style.top, style.bottom, static_cast<float>(y) / static_cast<float>(fill->height()));
        for (int x = 0; x < fill->width(); ++x) b.blend(fx + x, fy + y, {shade.r, shade.g, shade.b, 1}, fill->at(x, y).a);
    }
}

// The judgement words, from the plainest hit to the best.
constexpr WordStyle JUDGEMENT_WORDS[] = {
    {"Good", rgb(0xE6FFD9), rgb(0x4ADE80), rgb(0x053B1A)},
    {"Great", rgb(0xDDF7FF), rgb(0x38BDF8), rgb(0x082F49)},
    {"Perfect", rgb(0xFFF6C2), rgb(0xFFB020), rgb(0x5A2A00)},
};

template <int KIND>
void judgementWord(Bitmap& b, TextRasterizer& text) {
    word(b, JUDGEMENT_WORDS[KIND], text);
}

// ---- menu pieces ----

constexpr float PI = std::numbers::pi_v<float>;

// The largest square centred in the picture: round pictures are drawn inside it.
struct Square {
    Point c;
    float s;
};

Square squareOf(const Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    return {{w / 2, h / 2}, std::min(w, h)};
}

// An arc of thickness 2r on the circle of the given radius around c, reaching halfSpan radians
// either side of the direction `facing` (y down), with round ends.
float arc(Point p, Point c, float radius, float facing, float halfSpan, float r) {
    const float off = std::fabs(std::remainder(std::atan2(p.y - c.y, p.x - c.x) - facing, 2 * PI));
    const float far = length(p.x - c.x, p.y - c.y);
    if (off <= halfSpan) return std::fabs(far - radius) - r;
    // Past the arc, the nearer end is the one on the same side; the law of cosines gives how far.
    return std::sqrt(std::max(far * far + radius * radius - 2 * far * radius * std::cos(off - halfSpan), 0.0f)) - r;
}

// A square standing on its corner around c, reaching `reach` from c to each corner.
float diamond(Point p, Point c, float reach) {
    constexpr float ROOT_HALF = std::numbers::sqrt2_v<float> / 2;
    const float half = reach * ROOT_HALF;
    const float u = (p.x - c.x + p.y - c.y) * ROOT_HALF, v = (p.x - c.x - p.y + c.y) * ROOT_HALF;
    return roundBox({u, v}, {-half, -half, half, half}, 0, 0);
}

// A heart `width` wide around c: a square on its corner with a round lobe on each upper side.
float heart(Point p, Point c, float width) {
    const float d = width / (1 + std::numbers::sqrt2_v<float>);
    const float tip = c.y + 0.52f * width;
    const float lobeR = d / std::numbers::sqrt2_v<float>;
    const float lobes = std::min(circle(p, {c.x - d / 2, tip - 1.5f * d}, lobeR), circle(p, {c.x + d / 2, tip - 1.5f * d}, lobeR));
    return std::min(diamond(p, {c.x, tip - d}, d), lobes);
}

// The heart drawn in a square of size s, its tip rounded.
float heartIn(Point p, Square q) { return heart(p, q.c, 0.74f * q.s) - 0.025f * q.s; }

// A darker band just inside a shape's edge, so a light body still shows where it ends.
float edgeShade(float d, float s) { return 0.25f * smoothstep(-0.06f * s, -0.02f * s, d); }

// The light at distance d inside a shape spanning top..bottom: a rim along the edge and a gloss
// inset from it, both over the upper part only.
float glossAt(float d, float y, float top, float bottom, float inset) {
    const float down = clamp01((y - top) / std::max(bottom - top, 1.0f));
    const float rim = cover(d) * smoothstep(-2.5f, -1.0f, d) * 0.35f * (1 - smoothstep(0.0f, 0.6f, down));
    const float sheen = cover(d + inset) * 0.24f * (1 - smoothstep(0.0f, 0.5f, down));
    return std::max(rim, sheen);
}

void rays(Bitmap& b) {
    const Square q = squareOf(b);
    const float reach = 0.5f * q.s;
    const float sector = 2 * PI / 16;
    b.paint([&](float x, float y) {
        const float r = length(x - q.c.x, y - q.c.y);
        const float turns = std::atan2(y - q.c.y, x - q.c.x) / sector;
        const float fromMiddle = std::fabs(turns - std::round(turns)) * sector;
        const float wedge = soft(r * (fromMiddle - 0.26f * sector), 0.8f + 0.03f * r);
        const float fade = std::pow(clamp01(1 - r / reach), 1.1f);
        const float near = r / (0.14f * reach);
        const float core = 0.7f * std::exp(-near * near);
        return grey(1, std::max(0.9f * wedge * fade, core));
    });
}

// Where the three star slots of a result badge sit: the middle one larger and higher.
struct StarSlot {
    Point c;
    float s;
};

std::array<StarSlot, 3> starSlots(const Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const float u = std::min(h, w / 3);
    return {{{{w / 2 - 0.95f * u, h / 2 + 0.1f * u}, 0.72f * u},
             {{w / 2, h / 2 + 0.03f * u}, 0.9f * u},
             {{w / 2 + 0.95f * u, h / 2 + 0.1f * u}, 0.72f * u}}};
}

// A slot not yet earned: a faint star with a clearer outline.
void emptyStar(Bitmap& b, Point c, float s) {
    const std::vector<Point> points = starPoints(c, s);
    const float line = std::max(0.8f, 0.028f * s);
    b.paint([&](float x, float y) {
        const float d = polygon({x, y}, points) + starRounding(s);
        return grey(1, std::max(0.12f * cover(d), 0.55f * cover(std::fabs(d + line) - line)));
    });
}

// Paints one slot's star in a picture of its own square and lays that over the row, so that
// each star costs its own size and not the whole row's.
template <class PaintStar>
void inSlot(Bitmap& b, const StarSlot& slot, PaintStar&& paintStar) {
    const int x0 = std::max(0, static_cast<int>(std::floor(slot.c.x - 0.55f * slot.s)));
    const int y0 = std::max(0, static_cast<int>(std::floor(slot.c.y - 0.55f * slot.s)));
    const int x1 = std::min(b.width(), static_cast<int>(std::ceil(slot.c.x + 0.55f * slot.s)));
    const int y1 = std::min(b.height(), static_cast<int>(std::ceil(slot.c.y + 0.55f * slot.s)));
    Bitmap part(x1 - x0, y1 - y0);
    paintStar(part, Point{slot.c.x - static_cast<float>(x0), slot.c.y - static_cast<float>(y0)});
    b.draw(part, x0, y0);
}

template <int FILLED>
void starRow(Bitmap& b) {
    const auto slots = starSlots(b);
    for (int i = 0; i < 3; ++i) {
        const float s = slots[i].s;
        inSlot(b, slots[i], [&](Bitmap& part, Point c) {
            // Each star is shaded from the top of its own square, so all three look alike.
            if (i < FILLED) solidStar(part, c, s, c.y - 0.53f * s);
            else emptyStar(part, c, s);
        });
    }
}

// The glint of each earned star, kept on the star so that it does not haze the badge behind.
template <int FILLED>
void starRowShine(Bitmap& b) {
    const auto slots = starSlots(b);
    for (int i = 0; i < FILLED; ++i) {
        const float s = slots[i].s;
        inSlot(b, slots[i], [&](Bitmap& part, Point c) {
            const std::vector<Point> points = starPoints(c, s);
            part.paint([&](float x, float y) { return grey(1, glintAt({x, y}, c, s) * cover(polygon({x, y}, points) + starRounding(s))); });
        });
    }
}

// The word on the "new" badge, written dark into the badge's body with a light line under it.
void newLettering(Bitmap& b, TextRasterizer& text) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const Box body = buttonBody(w, h);
    const float bodyH = body.y1 - body.y0;
    const int size = fittedSize(text, "NEW", 0.62f * bodyH, 0.7f * (body.x1 - body.x0));
    const auto letters = text.render("NEW", size, true);
    if (!letters) return;
    const int x = static_cast<int>(std::lround((w - static_cast<float>(letters->width())) / 2));
    const int y = static_cast<int>(std::lround((body.y0 + body.y1 - static_cast<float>(letters->height())) / 2));
    b.draw(*letters, x, y + std::max(1, size / 20), {1, 1, 1, 0.4f});
    b.draw(*letters, x, y, grey(0.22f, 0.95f));
}

// A raised disc with a glyph cut through it, so what lies behind shows in the glyph's shape.
// A glyph is laid out once for its square and then asked for its distance at every pixel.
using Glyph = Shape (*)(Square);

float discR(Square q) { return 0.4f * q.s; }

Shape cutDisc(Square q, Shape glyph) {
    return [q, glyph = std::move(glyph)](Point p) {
        // The glyph lies inside the disc, so outside it the disc's own distance is the answer.
        const float disc = circle(p, q.c, discR(q));
        return disc > 0 ? disc : std::max(disc, -glyph(p));
    };
}

template <Glyph GLYPH>
void glyphDisc(Bitmap& b) {
    const Square q = squareOf(b);
    const Shape shape = cutDisc(q, GLYPH(q));
    const float top = q.c.y - discR(q);
    shadow(b, shape, 0.035f * q.s, 0.045f * q.s, 0.35f);
    b.paint([&](float x, float y) {
        const float d = shape({x, y});
        return grey(1.0f - 0.2f * (y - top) / (2 * discR(q)) - edgeShade(circle({x, y}, q.c, discR(q)), q.s), cover(d));
    });
}

template <Glyph GLYPH>
void glyphDiscShine(Bitmap& b) {
    const Square q = squareOf(b);
    const Shape shape = cutDisc(q, GLYPH(q));
    // The light follows the disc's edge, not the glyph's, and falls through the glyph.
    b.paint([&](float x, float y) {
        const float light = glossAt(circle({x, y}, q.c, discR(q)), y, q.c.y - discR(q), q.c.y + discR(q), 0.05f * q.s);
        return grey(1, light * cover(shape({x, y})));
    });
}

// A point of a square given as fractions of its size from its centre.
Point within(Square q, float fx, float fy) { return {q.c.x + fx * q.s, q.c.y + fy * q.s}; }

Shape checkGlyph(Square q) {
    const Point start = within(q, -0.17f, 0.01f), knee = within(q, -0.06f, 0.12f), end = within(q, 0.18f, -0.13f);
    const float r = 0.055f * q.s;
    return [=](Point p) { return std::min(capsule(p, start, knee, r), capsule(p, knee, end, r)); };
}

Shape closeGlyph(Square q) {
    const float e = 0.13f * q.s, r = 0.05f * q.s;
    return [=](Point p) {
        return std::min(capsule(p, {q.c.x - e, q.c.y - e}, {q.c.x + e, q.c.y + e}, r),
                        capsule(p, {q.c.x - e, q.c.y + e}, {q.c.x + e, q.c.y - e}, r));
    };
}

// A play sign of height 2 s, nudged right so that it looks centred.
Shape playSign(Square q, float s) {
    const std::vector<Point> sign = playTriangle(within(q, 0.022f, 0), s);
    return [sign, s](Point p) { return polygon(p, sign) - 0.06f * s; };
}

Shape playGlyph(Square q) { return playSign(q, 0.16f * q.s); }

// A loudspeaker with two sound waves coming from it.
Shape previewGlyph(Square q) {
    const Point backTop = within(q, -0.2f, -0.065f), backBottom = within(q, -0.12f, 0.065f), mouth = within(q, -0.03f, 0);
    const std::vector<Point> cone{within(q, -0.14f, -0.065f), within(q, -0.03f, -0.16f), within(q, -0.03f, 0.16f),
                                  within(q, -0.14f, 0.065f)};
    const float s = q.s, wave = 0.026f * q.s;
    return [=](Point p) {
        const float back = roundBox(p, {backTop.x, backTop.y, backBottom.x, backBottom.y}, 0.02f * s, 0.02f * s);
        const float waves = std::min(arc(p, mouth, 0.1f * s, 0, 0.75f, wave), arc(p, mouth, 0.19f * s, 0, 0.7f, wave));
        return std::min({back, polygon(p, cone) - 0.012f * s, waves});
    };
}

// A stop sign: a square with softened corners.
Shape stopGlyph(Square q) {
    const float e = 0.12f * q.s, r = 0.025f * q.s;
    return [=](Point p) { return roundBox(p, {q.c.x - e, q.c.y - e, q.c.x + e, q.c.y + e}, r, r); };
}

// A small letter i: its dot above a rounded stem.
Shape infoGlyph(Square q) {
    const Point dot = within(q, 0, -0.14f), top = within(q, 0, -0.03f), foot = within(q, 0, 0.16f);
    const float s = q.s;
    return [=](Point p) { return std::min(circle(p, dot, 0.055f * s), capsule(p, top, foot, 0.048f * s)); };
}

// A cog for the settings: a wheel of eight teeth around a hole.
Shape gearGlyph(Square q) {
    const float s = q.s;
    return [=](Point p) {
        float teeth = circle(p, q.c, 0.14f * s);
        for (int i = 0; i < 8; ++i) {
            const float a = PI * static_cast<float>(i) / 4;
            const float cx = std::cos(a), cy = std::sin(a);
            teeth = std::min(teeth, capsule(p, within(q, 0.12f * cx, 0.12f * cy), within(q, 0.19f * cx, 0.19f * cy), 0.038f * s));
        }
        return std::max(teeth, -circle(p, q.c, 0.06f * s));
    };
}

void plate(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height()), m = std::min(w, h);
    const float r = 0.3f * m;
    b.paint([&](float x, float y) {
        const float d = roundBox({x, y}, {0, 0, w, h}, r, r);
        return grey(0.96f - 0.06f * y / h, cover(d) * (0.45f + 0.45f * smoothstep(0.0f, -0.3f * m, d)));
    });
}

void fadedLine(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const float half = std::min(h, std::max(2.0f, 0.006f * w)) / 2;
    b.paint([&](float x, float y) {
        const float ends = smoothstep(0, 0.22f * w, x) * smoothstep(w, 0.78f * w, x);
        return grey(1, ends * cover(std::fabs(y - h / 2) - half));
    });
}

void lock(Bitmap& b) {
    const Square q = squareOf(b);
    const Point corner = within(q, -0.29f, -0.06f), opposite = within(q, 0.29f, 0.37f);
    const Box box{corner.x, corner.y, opposite.x, opposite.y};
    const float bar = 0.052f * q.s, bow = 0.165f * q.s;
    const Point hinge = within(q, 0, -0.15f);
    const auto shackle = [&](Point p) {
        const float legs = std::min(capsule(p, {hinge.x - bow, hinge.y}, {hinge.x - bow, box.y0 + bar}, bar),
                                    capsule(p, {hinge.x + bow, hinge.y}, {hinge.x + bow, box.y0 + bar}, bar));
        return std::min(arc(p, hinge, bow, -PI / 2, PI / 2, bar), legs);
    };
    const std::vector<Point> slot{within(q, -0.024f, 0.12f), within(q, 0.024f, 0.12f), within(q, 0.045f, 0.27f), within(q, -0.045f, 0.27f)};
    const auto keyhole = [&](Point p) { return std::min(circle(p, within(q, 0, 0.11f), 0.055f * q.s), polygon(p, slot) - 0.01f * q.s); };
    const auto body = [&](Point p) { return std::max(roundBox(p, box, 0.08f * q.s, 0.08f * q.s), -keyhole(p)); };
    shadow(
        b, [&](Point p) { return std::min(shackle(p), body(p)); }, 0.03f * q.s, 0.04f * q.s, 0.35f);
    b.paint([&](float x, float y) {
        // Darker towards the sides of the bar, as a round bar of metal.
        const float across = std::fabs(std::fabs(x - hinge.x) - bow) / bar;
        return grey(0.86f - 0.12f * across - 0.08f * (y - hinge.y) / bow, cover(shackle({x, y})));
    });
    b.paint([&](float x, float y) {
        const float d = body({x, y});
        return grey(1.0f - 0.2f * (y - box.y0) / (box.y1 - box.y0) - edgeShade(roundBox({x, y}, box, 0.08f * q.s, 0.08f * q.s), q.s),
                    cover(d));
    });
}

void heartOutline(Bitmap& b) {
    const Square q = squareOf(b);
    const float line = std::max(1.0f, 0.036f * q.s);
    const auto ring = [&](Point p) { return std::fabs(heartIn(p, q) + line) - line; };
    shadow(b, ring, 0.02f * q.s, 0.025f * q.s, 0.3f);
    b.paint([&](float x, float y) { return grey(1.0f - 0.15f * (y - q.c.y + 0.4f * q.s) / (0.8f * q.s), cover(ring({x, y}))); });
}

void heartFilled(Bitmap& b) {
    const Square q = squareOf(b);
    const auto shape = [&](Point p) { return heartIn(p, q); };
    shadow(b, shape, 0.03f * q.s, 0.04f * q.s, 0.35f);
    b.paint([&](float x, float y) {
        const float d = shape({x, y});
        return grey(1.0f - 0.22f * (y - q.c.y + 0.4f * q.s) / (0.8f * q.s) - edgeShade(d, q.s), cover(d));
    });
}

// The gloss over the heart and a bright highlight on its left lobe.
void heartShine(Bitmap& b) {
    const Square q = squareOf(b);
    const auto shape = [&](Point p) { return heartIn(p, q); };
    b.paint([&](float x, float y) { return grey(1, glossAt(shape({x, y}), y, q.c.y - 0.35f * q.s, q.c.y + 0.1f * q.s, 0.06f * q.s)); });
    const Point spot{q.c.x - 0.17f * q.s, q.c.y - 0.17f * q.s};
    b.paint([&](float x, float y) {
        // An ellipse leaning with the lobe's curve.
        const float u = ((x - spot.x) * 0.8f + (y - spot.y) * 0.6f) / (0.085f * q.s);
        const float v = (-(x - spot.x) * 0.6f + (y - spot.y) * 0.8f) / (0.05f * q.s);
        return grey(1, 0.55f * cover(shape({x, y})) * (1 - smoothstep(0.6f, 1.0f, length(u, v))));
    });
}

void capsuleBody(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const Box box{0, 0, w, h};
    b.paint([&](float x, float y) {
        const float d = pill({x, y}, box);
        // The lower edge is darker, as the side of a key seen from above.
        const float lip = 0.12f * smoothstep(-0.14f * h, -0.02f * h, d) * smoothstep(0.5f * h, h, y);
        return grey(0.98f - 0.14f * y / h - lip, cover(d));
    });
}

void capsuleShine(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const Box box{0, 0, w, h};
    const Box highlight{0.22f * h, 0.1f * h, w - 0.22f * h, 0.48f * h};
    b.paint([&](float x, float y) {
        const float d = pill({x, y}, box);
        const float rim = cover(d) * smoothstep(-2.5f, -1.0f, d) * 0.4f * (1 - smoothstep(0.1f * h, 0.5f * h, y));
        const float sheen = 0.3f * soft(pill({x, y}, highlight), 0.06f * h) * (1 - smoothstep(0.15f * h, 0.5f * h, y));
        return grey(1, std::max(rim, sheen));
    });
}

// The difficulty badges carry their own colour (easy green, medium amber, hard red): the song list
// shows them untinted.
// Each is dark enough for white words on it and light enough to stand out from a row, 3:1 both.
constexpr std::uint32_t DIFFICULTY_COLOURS[] = {0x16A34A, 0xC2680A, 0xEF4444};

template <int KIND>
void difficultyBadge(Bitmap& b) {
    capsuleBody(b);
    const Color colour = rgb(DIFFICULTY_COLOURS[KIND]);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const Color c = b.at(x, y);
            b.set(x, y, {c.r * colour.r, c.g * colour.g, c.b * colour.b, c.a});
        }
}

void row(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const float r = 0.18f * std::min(w, h);
    const Box box{0, 0, w, h};
    b.paint([&](float x, float y) {
        const float d = roundBox({x, y}, box, r, r);
        const float down = y / h;
        const float rim = smoothstep(-2.2f, -1.2f, d) * (1 - 0.35f * down);
        return grey(0.8f - 0.07f * down + (0.2f + 0.07f * down) * rim, cover(d));
    });
}

void iconFrame(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height()), m = std::min(w, h);
    // Even margins all round, so what the frame holds sits at its centre; the shadow falls into the lower one.
    const Box box{0.035f * m, 0.035f * m, w - 0.035f * m, h - 0.035f * m};
    const float r = 0.18f * m, band = std::max(1.5f, 0.065f * m);
    const auto ring = [&](Point p) {
        const float d = roundBox(p, box, r, r);
        return std::max(d, -(d + band));
    };
    shadow(b, ring, 0.02f * m, 0.025f * m, 0.35f);
    b.paint([&](float x, float y) {
        const float d = roundBox({x, y}, box, r, r);
        // The inner edge is darker, so the frame reads as raised around the picture it holds.
        const float inner = 0.18f * smoothstep(-0.55f * band, -band, d);
        return grey(1.0f - 0.2f * (y - box.y0) / (box.y1 - box.y0) - inner, cover(ring({x, y})));
    });
}

// Three quarters of a thick ring whose tail thins and fades; the game turns it.
void spinner(Bitmap& b) {
    const Square q = squareOf(b);
    const float radius = 0.37f * q.s, thick = 0.11f * q.s;
    const float span = 1.5f * PI, head = -PI / 2, tail = head - span;
    const Point headAt{q.c.x + radius * std::cos(head), q.c.y + radius * std::sin(head)};
    b.paint([&](float x, float y) {
        float along = std::fmod(std::atan2(y - q.c.y, x - q.c.x) - tail, 2 * PI);
        if (along < 0) along += 2 * PI;
        const float u = along / span;
        const float cap = cover(circle({x, y}, headAt, thick / 2));
        if (u > 1) return grey(1, cap);
        const float half = 0.5f * thick * std::min(1.0f, 0.15f + 1.2f * u);
        const float body = cover(std::fabs(length(x - q.c.x, y - q.c.y) - radius) - half) * (0.12f + 0.88f * smoothstep(0.0f, 0.75f, u));
        return grey(1, std::max(body, cap));
    });
}

// A film camera seen from the side: a rounded body with two reels on top and a lens widening to
// the right, so the video button reads as a camera and never as the play sign.
void ad(Bitmap& b) {
    const Square q = squareOf(b);
    const Box body{q.c.x - 0.38f * q.s, q.c.y - 0.1f * q.s, q.c.x + 0.14f * q.s, q.c.y + 0.26f * q.s};
    const float r = 0.06f * q.s;
    const std::vector<Point> lens{within(q, 0.12f, 0.02f), within(q, 0.38f, -0.1f), within(q, 0.38f, 0.26f), within(q, 0.12f, 0.14f)};
    const Point reel1 = within(q, -0.25f, -0.22f), reel2 = within(q, 0.0f, -0.22f);
    const auto shape = [&](Point p) {
        const float reels = std::min(circle(p, reel1, 0.11f * q.s), circle(p, reel2, 0.11f * q.s));
        return std::min({roundBox(p, body, r, r), polygon(p, lens) - 0.015f * q.s, reels});
    };
    shadow(b, shape, 0.035f * q.s, 0.045f * q.s, 0.35f);
    const float top = q.c.y - 0.33f * q.s;
    b.paint([&](float x, float y) {
        const float d = shape({x, y});
        return grey(1.0f - 0.2f * (y - top) / (0.6f * q.s) - edgeShade(d, q.s), cover(d));
    });
}

// Four lanes of different heights standing on one line, and a note falling into the lowest.
struct LogoParts {
    std::array<Box, 4> bars;
    float barR;
    Point note;
    float noteR;
};

LogoParts logoParts(Square q) {
    const float width = 0.155f * q.s, gap = 0.05f * q.s, ground = q.c.y + 0.38f * q.s;
    const std::array<float, 4> heights{0.4f, 0.66f, 0.52f, 0.78f};
    LogoParts parts{};
    float left = q.c.x - 2 * width - 1.5f * gap;
    for (std::size_t i = 0; i < 4; ++i, left += width + gap) parts.bars[i] = {left, ground - heights[i] * q.s, left + width, ground};
    parts.barR = 0.35f * width;
    parts.note = {(parts.bars[0].x0 + parts.bars[0].x1) / 2, parts.bars[0].y0 - 0.16f * q.s};
    parts.noteR = 0.075f * q.s;
    return parts;
}

float logoShape(Point p, const LogoParts& parts) {
    float d = circle(p, parts.note, parts.noteR);
    for (const Box& bar : parts.bars) d = std::min(d, roundBox(p, bar, parts.barR, parts.barR));
    return d;
}

void logo(Bitmap& b) {
    const Square q = squareOf(b);
    const LogoParts parts = logoParts(q);
    const auto shape = [&](Point p) { return logoShape(p, parts); };
    const float top = q.c.y - 0.42f * q.s;
    shadow(b, shape, 0.025f * q.s, 0.035f * q.s, 0.35f);
    b.paint([&](float x, float y) {
        const float d = shape({x, y});
        return grey(1.0f - 0.2f * (y - top) / (0.8f * q.s) - 0.5f * edgeShade(d, q.s), cover(d));
    });
}

// The gloss over the top of each lane and of the note.
void logoShine(Bitmap& b) {
    const Square q = squareOf(b);
    const LogoParts parts = logoParts(q);
    const float inset = 0.03f * q.s;
    b.paint([&](float x, float y) {
        const float noteD = circle({x, y}, parts.note, parts.noteR);
        float light = cover(noteD + inset) * 0.3f * (1 - smoothstep(parts.note.y - parts.noteR, parts.note.y, y));
        for (const Box& bar : parts.bars) {
            const float d = roundBox({x, y}, bar, parts.barR, parts.barR);
            light = std::max(light, cover(d + inset) * 0.3f * (1 - smoothstep(bar.y0, bar.y0 + 0.35f * (bar.y1 - bar.y0), y)));
        }
        return grey(1, light);
    });
}

void scrim(Bitmap& b) {
    b.paint([](float, float) { return grey(1, 1); });
}

using Paint = void (*)(Bitmap&);
using Lettering = void (*)(Bitmap&, TextRasterizer&);

// The largest side of a picture that is not soft: the art sets no limit of its own.
constexpr int NO_PAINT_LIMIT = 1 << 30;

// How a picture's painted pixels meet the size it is shown at.
enum class Sizing {
    Exact,      // painted at every size it is shown at
    Stretched,  // painted once and drawn at any size
    Soft,       // no edges worth keeping sharp: painted no larger than SOFT_PAINT_LIMIT and stretched
};

// Everything the art knows of one picture: its tinted body, words set over it, the white light laid
// over both and how far down that reaches, how it blends, how it meets its size and who fills it.
struct Look {
    Paint body = nullptr;
    Paint shine = nullptr;
    Lettering lettering = nullptr;
    float shineDepth = 1;
    Blend blend = Blend::Normal;
    Sizing sizing = Sizing::Exact;
    Fill fill = Fill::Painted;
};

// Every picture drawn by code, by the name its sprite carries.
const std::map<std::string, Look, std::less<>>& looks() {
    static const std::map<std::string, Look, std::less<>> table{
        {"background_gradient", {.fill = Fill::Gradient}},
        {"background_plain", {.fill = Fill::Flat}},
        {"tile_short", {.body = shortTile, .shine = tileShine, .shineDepth = SpriteArt::TILE_SHINE_DEPTH}},
        {"tile_start", {.body = startTile, .shine = tileShine, .shineDepth = SpriteArt::TILE_SHINE_DEPTH}},
        {"tile_long_head", {.body = longHead}},
        {"tile_long_track", {.body = longTrack}},
        {"tile_long_end", {.body = longEnd}},
        {"tile_long_glow", {.body = longGlow, .blend = Blend::Additive}},
        {"tile_long_cap", {.body = longCap, .blend = Blend::Additive}},
        {"tile_long_fill", {.body = holdFill}},
        {"hold_marker", {.body = holdMarker}},
        {"lane_line", {.body = laneLine}},
        {"hit_line", {.body = hitLine, .blend = Blend::Additive}},
        {"gem", {.body = gem, .shine = gemShine}},
        {"star", {.body = star, .shine = starShine}},
        {"judgement_good", {.lettering = judgementWord<0>}},
        {"judgement_great", {.lettering = judgementWord<1>}},
        {"judgement_perfect", {.lettering = judgementWord<2>}},
        {"panel", {.body = roundedPanel}},
        {"button", {.body = button, .shine = buttonShine}},
        {"bar_frame", {.body = [](Bitmap& b) { bar(b, false); }}},
        {"slider_track", {.body = [](Bitmap& b) { bar(b, false); }}},
        {"bar_fill", {.body = [](Bitmap& b) { bar(b, true); }, .shine = barShine}},
        {SpriteArt::SLIDER_KNOB, {.body = knob}},
        {SpriteArt::AD_CARD_GROUND, {.body = scrim, .sizing = Sizing::Stretched}},
        {SpriteArt::AD_CARD_CLOSE, {.body = glyphDisc<closeGlyph>, .shine = glyphDiscShine<closeGlyph>}},
        {SpriteArt::PARTICLE, {.body = particle, .sizing = Sizing::Stretched}},
        {"rays", {.body = rays, .sizing = Sizing::Soft}},
        {"stars_1", {.body = starRow<1>, .shine = starRowShine<1>}},
        {"stars_2", {.body = starRow<2>, .shine = starRowShine<2>}},
        {"stars_3", {.body = starRow<3>, .shine = starRowShine<3>}},
        {"badge_new", {.body = button, .shine = buttonShine, .lettering = newLettering}},
        {"check", {.body = glyphDisc<checkGlyph>, .shine = glyphDiscShine<checkGlyph>}},
        {"plate", {.body = plate}},
        {"line", {.body = fadedLine}},
        {"lock", {.body = lock}},
        {"heart_outline", {.body = heartOutline}},
        {"heart_filled", {.body = heartFilled, .shine = heartShine}},
        {"play", {.body = glyphDisc<playGlyph>, .shine = glyphDiscShine<playGlyph>}},
        {"preview", {.body = glyphDisc<previewGlyph>, .shine = glyphDiscShine<previewGlyph>}},
        {"preview_stop", {.body = glyphDisc<stopGlyph>, .shine = glyphDiscShine<stopGlyph>}},
        {"pill", {.body = capsuleBody, .shine = capsuleShine}},
        {"row", {.body = row}},
        {"icon_frame", {.body = iconFrame}},
        {"spinner", {.body = spinner}},
        {"close", {.body = glyphDisc<closeGlyph>, .shine = glyphDiscShine<closeGlyph>}},
        {"ad", {.body = ad}},
        {"logo", {.body = logo, .shine = logoShine}},
        {"gem_small", {.body = gem, .shine = gemShine}},
        {"scrim", {.body = scrim}},
        {"info", {.body = glyphDisc<infoGlyph>, .shine = glyphDiscShine<infoGlyph>}},
        {"gear", {.body = glyphDisc<gearGlyph>, .shine = glyphDiscShine<gearGlyph>}},
        {"badge_easy", {.body = difficultyBadge<0>, .shine = capsuleShine}},
        {"badge_medium", {.body = difficultyBadge<1>, .shine = capsuleShine}},
        {"badge_hard", {.body = difficultyBadge<2>, .shine = capsuleShine}},
    };
    return table;
}

// The named picture's look; nullptr for a name the art does not know.
const Look* lookOf(std::string_view name) {
    const auto found = looks().find(name);
    return found != looks().end() ? &found->second : nullptr;
}

}  // namespace

bool SpriteArt::knows(std::string_view name) { return lookOf(name) != nullptr; }

Bitmap SpriteArt::paint(std::string_view name, int width, int height, TextRasterizer& text) {
    Bitmap b(width, height);
    const Look* look = lookOf(name);
    if (!look) {
        plainBox(b);
        return b;
    }
    if (look->body) look->body(b);
    if (look->lettering) look->lettering(b, text);
    return b;
}

bool SpriteArt::hasShine(std::string_view name) {
    const Look* look = lookOf(name);
    return look && look->shine;
}

Bitmap SpriteArt::paintShine(std::string_view name, int width, int height) {
    Bitmap b(width, height);
    if (const Look* look = lookOf(name); look && look->shine) look->shine(b);
    return b;
}

float SpriteArt::shineDepth(std::string_view name) {
    const Look* look = lookOf(name);
    return look ? look->shineDepth : 1.0f;
}

bool SpriteArt::drawnScaled(std::string_view name) {
    const Look* look = lookOf(name);
    return look && look->sizing != Sizing::Exact;
}

int SpriteArt::largestPaint(std::string_view name) {
    const Look* look = lookOf(name);
    return look && look->sizing == Sizing::Soft ? SOFT_PAINT_LIMIT : NO_PAINT_LIMIT;
}

Blend SpriteArt::blendOf(std::string_view name) {
    const Look* look = lookOf(name);
    return look ? look->blend : Blend::Normal;
}

Fill SpriteArt::fillOf(std::string_view name) {
    const Look* look = lookOf(name);
    return look ? look->fill : Fill::Painted;
}

}  // namespace quartet::sdl
