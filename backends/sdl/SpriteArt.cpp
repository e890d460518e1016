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
    return std::min(std::max(qx, qy), 0.0f) + std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) - r;
}

float pill(Point p, Box b) { return roundBox(p, b, (b.y1 - b.y0) / 2, (b.y1 - b.y0) / 2); }

float circle(Point p, Point c, float r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }

// A segment of thickness 2r from a to b (a capsule).
float capsule(Point p, Point a, Point b, float r) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float wx = p.x - a.x, wy = p.y - a.y;
    const float t = clamp01((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-6f));
    return std::hypot(wx - ex * t, wy - ey * t) - r;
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
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Anti-aliased coverage of a shape from its distance.
float cover(float d) { return clamp01(0.5f - d); }
// Coverage with an edge softened over `blur` pixels each way.
float soft(float d, float blur) { return 1 - smoothstep(-blur, blur, d); }

Color grey(float v, float a) { return {v, v, v, a}; }
const Color NONE{1, 1, 1, 0};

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

void startTile(Bitmap& b) {
    tileBody(b, {}, 0.9f);
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const Point c{w / 2, h / 2};
    const float s = 0.17f * w;
    const std::vector<Point> play{{c.x - 0.7f * s, c.y - s}, {c.x + 1.05f * s, c.y}, {c.x - 0.7f * s, c.y + s}};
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
        const float d = std::hypot(x - w / 2, y - nodeY) / (0.32f * w);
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
        const float ringD = (std::hypot(x - c.x, y - c.y) - 0.37f * s) / (0.07f * s);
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

void star(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    const Point c{static_cast<float>(b.width()) / 2, static_cast<float>(b.height()) / 2 + 0.03f * s};
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        constexpr float PI = std::numbers::pi_v<float>;
        const float angle = -PI / 2 + static_cast<float>(i) * PI / 5;
        const float r = (i % 2 == 0 ? 0.46f : 0.2f) * s;
        points.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    const float round = 0.03f * s;
    const auto shape = [&](Point p) { return polygon(p, points) + round; };
    b.paint([&](float x, float y) { return grey(1, 0.3f * soft(shape({x, y}), 0.08f * s)); });
    b.paint([&](float x, float y) {
        const float d = shape({x, y});
        const float edge = smoothstep(-0.06f * s, -0.03f * s, d);
        return grey(1.0f - 0.18f * (y / s) - 0.3f * edge, cover(d));
    });
}

void starShine(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    const Point c{static_cast<float>(b.width()) / 2 - 0.06f * s, static_cast<float>(b.height()) / 2 - 0.1f * s};
    b.paint([&](float x, float y) {
        const float r = std::hypot(x - c.x, y - c.y) / (0.2f * s);
        return grey(1, 0.45f * std::exp(-r * r));
    });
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

// The button's body above its shadow; a square button is round.
Box buttonBody(float w, float h) {
    const float top = 0.04f * h, bottom = 0.9f * h;
    const float inset = w < 1.25f * (bottom - top) ? (w - (bottom - top)) / 2 : 0.03f * h;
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
        const float r = std::hypot(x - c.x, y - c.y) / (0.5f * s);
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

Color rgb(std::uint32_t v) {
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f, 1};
}

// A bold word with a dark outline, a fill shaded from top to bottom and a soft shadow.
void word(Bitmap& b, const WordStyle& style, TextRasterizer& text) {
    const int w = b.width(), h = b.height();
    int size = std::max(1, static_cast<int>(0.6f * static_cast<float>(h)));
    const int measured = text.measure(style.word, size, true);
    if (measured > 0.86f * static_cast<float>(w)) size = std::max(1, static_cast<int>(static_cast<float>(size) * 0.86f * static_cast<float>(w) / static_cast<float>(measured)));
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

const std::map<std::string, WordStyle, std::less<>>& words() {
    static const std::map<std::string, WordStyle, std::less<>> styles{
        {"judgement_perfect", {"Perfect", rgb(0xFFF6C2), rgb(0xFFB020), rgb(0x5A2A00)}},
        {"judgement_great", {"Great", rgb(0xDDF7FF), rgb(0x38BDF8), rgb(0x082F49)}},
        {"judgement_good", {"Good", rgb(0xE6FFD9), rgb(0x4ADE80), rgb(0x053B1A)}},
    };
    return styles;
}

using Painter = void (*)(Bitmap&);

// A picture's tinted body and the white light laid over it, if any.
struct Look {
    Painter body;
    Painter shine = nullptr;
};

const std::map<std::string, Look, std::less<>>& looks() {
    static const std::map<std::string, Look, std::less<>> table{
        {"tile_short", {shortTile, tileShine}},
        {"tile_start", {startTile, tileShine}},
        {"tile_long_head", {longHead}},
        {"tile_long_track", {longTrack}},
        {"tile_long_end", {longEnd}},
        {"tile_long_glow", {longGlow}},
        {"tile_long_cap", {longCap}},
        {"tile_long_fill", {holdFill}},
        {"hold_marker", {holdMarker}},
        {"lane_line", {laneLine}},
        {"gem", {gem, gemShine}},
        {"star", {star, starShine}},
        {"panel", {roundedPanel}},
        {"button", {button, buttonShine}},
        {"bar_frame", {[](Bitmap& b) { bar(b, false); }}},
        {"slider_track", {[](Bitmap& b) { bar(b, false); }}},
        {"bar_fill", {[](Bitmap& b) { bar(b, true); }, barShine}},
        {SpriteArt::SLIDER_KNOB, {knob}},
        {SpriteArt::PARTICLE, {particle}},
    };
    return table;
}

}  // namespace

Bitmap SpriteArt::paint(std::string_view name, int width, int height, TextRasterizer& text) {
    Bitmap b(width, height);
    if (const auto w = words().find(name); w != words().end()) {
        word(b, w->second, text);
    } else if (const auto l = looks().find(name); l != looks().end()) {
        l->second.body(b);
    } else {
        plainBox(b);
    }
    return b;
}

bool SpriteArt::hasShine(std::string_view name) {
    const auto l = looks().find(name);
    return l != looks().end() && l->second.shine;
}

Bitmap SpriteArt::paintShine(std::string_view name, int width, int height) {
    Bitmap b(width, height);
    if (const auto l = looks().find(name); l != looks().end() && l->second.shine) l->second.shine(b);
    return b;
}

float SpriteArt::shineDepth(std::string_view name) {
    return name == "tile_short" || name == "tile_start" ? TILE_SHINE_DEPTH : 1.0f;
}

Blend SpriteArt::blendOf(std::string_view name) {
    return name == "tile_long_glow" || name == "tile_long_cap" ? Blend::Additive : Blend::Normal;
}

}  // namespace quartet::sdl
