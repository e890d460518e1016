#include "backends/sdl/TileArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/sdl/ArtShapes.h"
#include "backends/sdl/SpriteArt.h"

namespace quartet::sdl::art {

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

void shortTile(Bitmap& b) { tileBody(b, {}, 0.98f); }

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

}  // namespace quartet::sdl::art
