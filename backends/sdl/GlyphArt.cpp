#include "backends/sdl/GlyphArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/sdl/ArtShapes.h"

namespace quartet::sdl::art {

namespace {

float discR(Square q) { return 0.4f * q.s; }

Shape cutDisc(Square q, Shape glyph) {
    return [q, glyph = std::move(glyph)](Point p) {
        // The glyph lies inside the disc, so outside it the disc's own distance is the answer.
        const float disc = circle(p, q.c, discR(q));
        return disc > 0 ? disc : std::max(disc, -glyph(p));
    };
}

}  // namespace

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

namespace {

// A play sign of height 2 s, nudged right so that it looks centred.
Shape playSign(Square q, float s) {
    const std::vector<Point> sign = playTriangle(within(q, 0.022f, 0), s);
    return [sign, s](Point p) { return polygon(p, sign) - 0.06f * s; };
}

}  // namespace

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

// The kinds the art's table names.
template void glyphDisc<checkGlyph>(Bitmap&);
template void glyphDisc<closeGlyph>(Bitmap&);
template void glyphDisc<playGlyph>(Bitmap&);
template void glyphDisc<previewGlyph>(Bitmap&);
template void glyphDisc<stopGlyph>(Bitmap&);
template void glyphDisc<infoGlyph>(Bitmap&);
template void glyphDisc<gearGlyph>(Bitmap&);
template void glyphDiscShine<checkGlyph>(Bitmap&);
template void glyphDiscShine<closeGlyph>(Bitmap&);
template void glyphDiscShine<playGlyph>(Bitmap&);
template void glyphDiscShine<previewGlyph>(Bitmap&);
template void glyphDiscShine<stopGlyph>(Bitmap&);
template void glyphDiscShine<infoGlyph>(Bitmap&);
template void glyphDiscShine<gearGlyph>(Bitmap&);

}  // namespace quartet::sdl::art
