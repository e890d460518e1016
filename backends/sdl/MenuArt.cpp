/*
 * Draws the menu's pictures from signed distances, negative inside a shape and positive outside,
 * so std::min joins shapes and std::max with a negated distance cuts one out. The painters share
 * no state: each lays out its geometry from squareOf(b), so the picture scales with its bitmap,
 * and then works out a grey and an opacity for every pixel. Solid pictures cast their shadow
 * before they paint, so that it lies underneath. The light effects are pure white with only the
 * opacity varying, and the shines rebuild the same geometry as their pictures so that the two line
 * up.
 */
#include "backends/sdl/MenuArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "backends/sdl/ArtShapes.h"

namespace quartet::sdl::art {

// Sixteen soft rays around a glowing core, fading to nothing at half of q.s from the centre.
void rays(Bitmap& b) {
    const Square q = squareOf(b);
    const float reach = 0.5f * q.s;
    const float sector = 2 * PI / 16;
    b.paint([&](float x, float y) {
        const float r = length(x - q.c.x, y - q.c.y);
        // Counts the angle in sectors of 22.5 degrees, so each whole number is the middle of a
        // ray. The jump of atan2 from 8 to -8 falls on whole numbers too and leaves no seam.
        const float turns = std::atan2(y - q.c.y, x - q.c.x) / sector;
        const float fromMiddle = std::fabs(turns - std::round(turns)) * sector;
        // Times r, the angle becomes a length in pixels. A ray fills 0.26 of a sector on either
        // side of its middle, about 5.9 degrees, and its edge blurs more the further out it is.
        const float wedge = soft(r * (fromMiddle - 0.26f * sector), 0.8f + 0.03f * r);
        // The clamp keeps the base from going negative in the bitmap's corners, where pow with a
        // fractional exponent would give NaN.
        const float fade = std::pow(clamp01(1 - r / reach), 1.1f);
        const float near = r / (0.14f * reach);
        const float core = 0.7f * std::exp(-near * near);
        return grey(1, std::max(0.9f * wedge * fade, core));
    });
}

void lock(Bitmap& b) {
    const Square q = squareOf(b);
    const Point corner = within(q, -0.29f, -0.06f), opposite = within(q, 0.29f, 0.37f);
    const Box box{corner.x, corner.y, opposite.x, opposite.y};
    const float bar = 0.052f * q.s, bow = 0.165f * q.s;
    const Point hinge = within(q, 0, -0.15f);
    // The legs run down to one bar's half-width below the top of the body, so no gap opens where
    // the shackle enters it.
    const auto shackle = [&](Point p) {
        const float legs = std::min(capsule(p, {hinge.x - bow, hinge.y}, {hinge.x - bow, box.y0 + bar}, bar),
                                    capsule(p, {hinge.x + bow, hinge.y}, {hinge.x + bow, box.y0 + bar}, bar));
        return std::min(arc(p, hinge, bow, -PI / 2, PI / 2, bar), legs);
    };
    const std::vector<Point> slot{within(q, -0.024f, 0.12f), within(q, 0.024f, 0.12f), within(q, 0.045f, 0.27f), within(q, -0.045f, 0.27f)};
    const auto keyhole = [&](Point p) { return std::min(circle(p, within(q, 0, 0.11f), 0.055f * q.s), polygon(p, slot) - 0.01f * q.s); };
    const auto body = [&](Point p) { return std::max(roundBox(p, box, 0.08f * q.s, 0.08f * q.s), -keyhole(p)); };
    // One shadow for shackle and body together; separate ones would darken twice where they
    // overlap.
    shadow(
        b, [&](Point p) { return std::min(shackle(p), body(p)); }, 0.03f * q.s, 0.04f * q.s, 0.35f);
    b.paint([&](float x, float y) {
        // Darker towards the sides of the bar, as a round bar of metal.
        const float across = std::fabs(std::fabs(x - hinge.x) - bow) / bar;
        return grey(0.86f - 0.12f * across - 0.08f * (y - hinge.y) / bow, cover(shackle({x, y})));
    });
    // Painted after the shackle, so the body covers the ends of its legs. The edge shade takes the
    // plain box's distance, not d, so it follows the outer rim and not the keyhole.
    b.paint([&](float x, float y) {
        const float d = body({x, y});
        return grey(1.0f - 0.2f * (y - box.y0) / (box.y1 - box.y0) - edgeShade(roundBox({x, y}, box, 0.08f * q.s, 0.08f * q.s), q.s),
                    cover(d));
    });
}

void heartOutline(Bitmap& b) {
    const Square q = squareOf(b);
    // Half the outline's width, at least one pixel so that a small heart keeps a visible line.
    const float line = std::max(1.0f, 0.036f * q.s);
    // Zero at the heart's edge and again 2 * line further in, so the band lies wholly inside and
    // shares its outer edge with the filled heart. With q.s = 100, line is 3.6 and the band 7.2
    // wide.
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
        // The axes (0.8, 0.6) and (-0.6, 0.8) are perpendicular and of length 1, so the turn does
        // not change the ellipse's size; u and v are scaled to reach 1 at its rim.
        const float v = (-(x - spot.x) * 0.6f + (y - spot.y) * 0.8f) / (0.05f * q.s);
        return grey(1, 0.55f * cover(shape({x, y})) * (1 - smoothstep(0.6f, 1.0f, length(u, v))));
    });
}

// Three quarters of a thick ring whose tail thins and fades; the game turns it.
void spinner(Bitmap& b) {
    const Square q = squareOf(b);
    const float radius = 0.37f * q.s, thick = 0.11f * q.s;
    // The head is at the top and the tail 270 degrees behind it, at the right; y grows downwards,
    // so tail to head runs clockwise.
    const float span = 1.5f * PI, head = -PI / 2, tail = head - span;
    const Point headAt{q.c.x + radius * std::cos(head), q.c.y + radius * std::sin(head)};
    b.paint([&](float x, float y) {
        float along = std::fmod(std::atan2(y - q.c.y, x - q.c.x) - tail, 2 * PI);
        if (along < 0) along += 2 * PI;
        // 0 at the tail and 1 at the head; the empty quarter runs on to 4/3, where only the head's
        // round cap can show.
        const float u = along / span;
        const float cap = cover(circle({x, y}, headAt, thick / 2));
        if (u > 1) return grey(1, cap);
        // The ring starts at 0.15 of its full thickness and reaches all of it at u = 0.85 / 1.2,
        // about 0.71, just before the brightness peaks at 0.75.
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
    // The lens starts at 0.12, inside the body's right edge at 0.14, so the two join without a
    // seam.
    const std::vector<Point> lens{within(q, 0.12f, 0.02f), within(q, 0.38f, -0.1f), within(q, 0.38f, 0.26f), within(q, 0.12f, 0.14f)};
    const Point reel1 = within(q, -0.25f, -0.22f), reel2 = within(q, 0.0f, -0.22f);
    const auto shape = [&](Point p) {
        const float reels = std::min(circle(p, reel1, 0.11f * q.s), circle(p, reel2, 0.11f * q.s));
        return std::min({roundBox(p, body, r, r), polygon(p, lens) - 0.015f * q.s, reels});
    };
    shadow(b, shape, 0.035f * q.s, 0.045f * q.s, 0.35f);
    // The upper edge of the reels, 0.22 + 0.11 above the centre, where the shading starts at its
    // lightest.
    const float top = q.c.y - 0.33f * q.s;
    b.paint([&](float x, float y) {
        const float d = shape({x, y});
        return grey(1.0f - 0.2f * (y - top) / (0.6f * q.s) - edgeShade(d, q.s), cover(d));
    });
}

namespace {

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
    // Half the row's width left of the centre: four bars and three gaps take 0.77 of q.s, so the
    // row starts at 0.385.
    float left = q.c.x - 2 * width - 1.5f * gap;
    for (std::size_t i = 0; i < 4; ++i, left += width + gap) parts.bars[i] = {left, ground - heights[i] * q.s, left + width, ground};
    parts.barR = 0.35f * width;
    // The note hangs over bars[0], so the lowest height has to stay first in the list. Its lower
    // edge clears the bar by 0.16 - 0.075 = 0.085 of q.s.
    parts.note = {(parts.bars[0].x0 + parts.bars[0].x1) / 2, parts.bars[0].y0 - 0.16f * q.s};
    parts.noteR = 0.075f * q.s;
    return parts;
}

float logoShape(Point p, const LogoParts& parts) {
    float d = circle(p, parts.note, parts.noteR);
    for (const Box& bar : parts.bars) d = std::min(d, roundBox(p, bar, parts.barR, parts.barR));
    return d;
}

}  // namespace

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
        // Adding inset to the distance shrinks the lit area, leaving an unlit margin along the
        // edge. The light fades out by the note's centre.
        float light = cover(noteD + inset) * 0.3f * (1 - smoothstep(parts.note.y - parts.noteR, parts.note.y, y));
        for (const Box& bar : parts.bars) {
            const float d = roundBox({x, y}, bar, parts.barR, parts.barR);
            // Each bar's light fades over the top 35% of its own height, so taller lanes carry a
            // longer gloss.
            light = std::max(light, cover(d + inset) * 0.3f * (1 - smoothstep(bar.y0, bar.y0 + 0.35f * (bar.y1 - bar.y0), y)));
        }
        return grey(1, light);
    });
}

}  // namespace quartet::sdl::art
