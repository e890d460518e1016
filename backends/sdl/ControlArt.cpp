/*
 * Paints each control pixel by pixel, taking its proportions from the width and height of the
 * bitmap it is given. A pixel's distance from a shape's edge, negative inside, becomes alpha for
 * the outline and brightness for rims and lips. Bodies are greys, apart from the difficulty
 * badges, so a colour multiplied in keeps their shading. The shine functions give white whose
 * alpha alone varies, shaped to match a body of the same size.
 */
#include "backends/sdl/ControlArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "backends/sdl/ArtShapes.h"

namespace quartet::sdl::art {

void roundedPanel(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const float r = std::max(2.0f, 0.035f * std::min(w, h));
    const Box box{0, 0, w, h};
    b.paint([&](float x, float y) {
        const float d = roundBox({x, y}, box, r, r);
        // The outermost pixel or so is full white and the face inside it 0.92, whatever the
        // panel's size.
        const float rim = smoothstep(-2.0f, -1.0f, d);
        return grey(0.92f + 0.08f * rim, cover(d));
    });
}

// The button's body above its shadow; a square button is round, a tall one stands upright, whole.
Box buttonBody(float w, float h) {
    const float top = 0.04f * h, bottom = 0.9f * h;
    const float margin = 0.03f * h;
    // At h = 100 the body is 86 tall: w = 100 gives an inset of 7 and an 86 by 86 circle, while w
    // = 60 would give -13, so the margin of 3 holds and the body stands upright, 54 wide.
    const float inset = w < 1.25f * (bottom - top) ? std::max((w - (bottom - top)) / 2, margin) : margin;
    return {inset, top, w - inset, bottom};
}

void button(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const Box body = buttonBody(w, h);
    const auto shape = [&](Point p) { return pill(p, body); };
    // The shadow goes down before the body, which is painted over it; the tenth of the height left
    // free below the body gives it room.
    shadow(b, shape, 0.05f * h, 0.05f * h, 0.4f);
    b.paint([&](float x, float y) { return grey(1.0f - 0.25f * (y - body.y0) / (body.y1 - body.y0), cover(shape({x, y}))); });
}

void buttonShine(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    // Must be the same body that button() paints, or the light would slip off its edge.
    const Box body = buttonBody(w, h);
    b.paint([&](float x, float y) {
        const float d = pill({x, y}, body);
        const float rim = cover(d) * smoothstep(-2.5f, -1.0f, d) * 0.3f;
        // Adding to the distance shrinks the pill, so the gloss keeps 8% of the height away from
        // the edge; it fades out by the body's middle.
        const float gloss = cover(d + 0.08f * h) * 0.22f * (1 - smoothstep(body.y0, body.y0 + 0.5f * (body.y1 - body.y0), y));
        // The stronger of the two is taken, not their sum, so alpha never exceeds the rim's 0.3.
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
    // Shading runs over the circle's own height, not the bitmap's: 1.0 at its top, 0.925 at the
    // centre, 0.85 at its bottom.
    b.paint([&](float x, float y) { return grey(1.0f - 0.15f * (y - c.y + 0.4f * s) / (0.8f * s), cover(shape({x, y}))); });
}

void plainBox(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    const float r = 0.12f * std::min(w, h);
    b.paint([&](float x, float y) { return grey(1, cover(roundBox({x, y}, {0, 0, w, h}, r, r))); });
}

void plate(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height()), m = std::min(w, h);
    const float r = 0.3f * m;
    b.paint([&](float x, float y) {
        const float d = roundBox({x, y}, {0, 0, w, h}, r, r);
        // Alpha grows from 0.45 at the edge to 0.9 at a depth of 0.3 of the shorter side, so the
        // plate's border looks softer than its middle.
        return grey(0.96f - 0.06f * y / h, cover(d) * (0.45f + 0.45f * smoothstep(0.0f, -0.3f * m, d)));
    });
}

void fadedLine(Bitmap& b) {
    const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    // Half the line's thickness, at least 2 pixels thick but never more than the bitmap's height:
    // a width of 1000 gives 6 pixels, a width of 200 gives 2 rather than 1.2.
    const float half = std::min(h, std::max(2.0f, 0.006f * w)) / 2;
    b.paint([&](float x, float y) {
        const float ends = smoothstep(0, 0.22f * w, x) * smoothstep(w, 0.78f * w, x);
        return grey(1, ends * cover(std::fabs(y - h / 2) - half));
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
        // The rim's light fades out by half the height, leaving the lower edge to the dark lip of
        // capsuleBody.
        const float rim = cover(d) * smoothstep(-2.5f, -1.0f, d) * 0.4f * (1 - smoothstep(0.1f * h, 0.5f * h, y));
        const float sheen = 0.3f * soft(pill({x, y}, highlight), 0.06f * h) * (1 - smoothstep(0.15f * h, 0.5f * h, y));
        return grey(1, std::max(rim, sheen));
    });
}

namespace {

// The difficulty badges carry their own colour (easy green, medium amber, hard red): the song list
// shows them untinted.
// Each is dark enough for white words on it and light enough to stand out from a row, 3:1 both.
constexpr std::uint32_t DIFFICULTY_COLOURS[] = {0x16A34A, 0xC2680A, 0xEF4444};

}  // namespace

// KIND indexes DIFFICULTY_COLOURS, and the template is defined in this source file, so a new kind
// needs both a colour there and an instantiation at the end.
template <int KIND>
void difficultyBadge(Bitmap& b) {
    capsuleBody(b);
    const Color colour = rgb(DIFFICULTY_COLOURS[KIND]);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            // Multiplying keeps the capsule's shading and alpha, so the body has to be painted
            // before this loop reads it.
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
        // The face goes from 0.8 at the top to 0.73 at the bottom; the rim adds up to 0.2 at the
        // top, reaching 1.0, and about 0.18 at the bottom, where it is dimmed to 0.65.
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
        // Cuts the box shrunk by the band out of the full box. With a band of 6.5, d = -3 gives
        // -3, inside the ring, while d = -10 gives 3.5, in the hollow.
        return std::max(d, -(d + band));
    };
    shadow(b, ring, 0.02f * m, 0.025f * m, 0.35f);
    b.paint([&](float x, float y) {
        // The plain box's distance is needed here, since the ring's own is near zero at both edges
        // and cannot tell the inner from the outer.
        const float d = roundBox({x, y}, box, r, r);
        // The inner edge is darker, so the frame reads as raised around the picture it holds.
        const float inner = 0.18f * smoothstep(-0.55f * band, -band, d);
        return grey(1.0f - 0.2f * (y - box.y0) / (box.y1 - box.y0) - inner, cover(ring({x, y})));
    });
}

void scrim(Bitmap& b) {
    b.paint([](float, float) { return grey(1, 1); });
}

// The kinds the art's table names.
template void difficultyBadge<0>(Bitmap&);
template void difficultyBadge<1>(Bitmap&);
template void difficultyBadge<2>(Bitmap&);

}  // namespace quartet::sdl::art
