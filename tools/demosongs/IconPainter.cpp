/*
 * Paints an icon one pixel at a time from signed distance functions. For each pixel, the painter
 * mixes the gradient with a glow and a darkening towards the corners, then asks motif() for the
 * distance to the chosen shape twice: once shifted for the shadow, once in place for the white
 * cover. Shapes are built from circles, capsules and polygons, where min joins parts and max keeps
 * their overlap. Their coordinates are fixed pixels on a 256 by 256 canvas, so changing SIZE alone
 * would not scale them.
 */
#include "tools/demosongs/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quartet::demosongs {

namespace {

// Shapes are signed distances in pixels: negative inside, positive outside.
struct Point {
    double x, y;
};

double length(double x, double y) { return std::sqrt(x * x + y * y); }

double circle(Point p, Point c, double r) { return length(p.x - c.x, p.y - c.y) - r; }

// A segment with round ends of radius r.
double capsule(Point p, Point a, Point b, double r) {
    const double bx = b.x - a.x, by = b.y - a.y;
    // t is how far along the segment the nearest point lies, clamped to its ends. The points a and
    // b must differ, because the squared length is the divisor.
    const double t = std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / (bx * bx + by * by), 0.0, 1.0);
    return length(p.x - a.x - t * bx, p.y - a.y - t * by) - r;
}

// The size comes from the nearest edge, taken as a capsule of radius 0, and the sign from counting
// how many edges a ray towards +x crosses: an odd count means inside.
double polygon(Point p, const std::vector<Point>& v) {
    double nearest = 1e9;
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        nearest = std::min(nearest, capsule(p, v[j], v[i], 0));
        // The first test passes only when the edge's ends lie on different sides of p.y, so the
        // division that follows never has a zero height.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

// With y growing downwards, a positive angle turns the point clockwise on screen.
Point rotated(Point p, Point c, double radians) {
    const double s = std::sin(radians), k = std::cos(radians);
    return {c.x + (p.x - c.x) * k - (p.y - c.y) * s, c.y + (p.x - c.x) * s + (p.y - c.y) * k};
}

double star(Point p) {
    std::vector<Point> v;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, so the first corner is the top tip at (128, 48); outer and inner
        // corners then alternate every 36 degrees.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 == 0 ? 86 : 36;
        v.push_back({128 + r * std::cos(a), 134 + r * std::sin(a)});
    }
    return std::min({polygon(p, v), circle(p, {48, 52}, 7), circle(p, {206, 70}, 5), circle(p, {200, 212}, 6)});
}

double sun(Point p) {
    double d = circle(p, {128, 128}, 44);
    for (int i = 0; i < 12; ++i) {
        const double a = i * std::numbers::pi / 6;
        d = std::min(d, capsule(p, {128 + 62 * std::cos(a), 128 + 62 * std::sin(a)},
                                {128 + 94 * std::cos(a), 128 + 94 * std::sin(a)}, 6));
    }
    return d;
}

double bells(Point p) {
    const double dome = circle(p, {128, 112}, 42);
    const double body = polygon(p, {{86, 112}, {170, 112}, {186, 168}, {70, 168}});
    const double rim = capsule(p, {62, 172}, {194, 172}, 9);
    const double clapper = circle(p, {128, 194}, 13);
    const double handle = capsule(p, {128, 58}, {128, 74}, 8);
    return std::min({dome, body, rim, clapper, handle});
}

// A leaf is the overlap of two circles; it points along `angle` from its stem at `base`.
double leaf(Point p, Point base, double angle, double half) {
    // Turning the point back by the angle lets the leaf be measured as if it lay along +x.
    const Point q = rotated(p, base, -angle);
    const double radius = half * 1.3;
    // Places the centres so that both circles pass through the stem and the tip, 2 * half apart.
    // For half = 44 the radius is 57.2 and the offset about 36.6, so the leaf reaches about 20.6
    // to each side of its axis.
    const double offset = std::sqrt(radius * radius - half * half);
    const Point mid{base.x + half, base.y};
    return std::max(circle(q, {mid.x, mid.y - offset}, radius), circle(q, {mid.x, mid.y + offset}, radius));
}

// A sprig: a slanted stem with a leaf to each side and one at the tip.
double leaves(Point p) {
    return std::min({capsule(p, {62, 210}, {150, 112}, 5), leaf(p, {104, 163}, -1.75, 44), leaf(p, {104, 163}, -0.05, 44),
                     leaf(p, {148, 114}, -0.84, 50)});
}

// Two beamed eighth notes.
double beamedNotes(Point p) {
    const auto head = [&](Point c) {
        const Point q = rotated(p, c, 0.45);
        // Squeezing x by 1.3 makes the circle an ellipse 26 by 20 in half-axes. The result only
        // approximates a distance, and the 1.15 scales it without moving the outline.
        return (length((q.x - c.x) / 1.3, q.y - c.y) - 20) * 1.15;
    };
    const double stems = std::min(capsule(p, {96, 182}, {96, 72}, 6), capsule(p, {184, 166}, {184, 56}, 6));
    const double beam = polygon(p, {{90, 60}, {190, 44}, {190, 70}, {90, 86}});
    return std::min({head({78, 186}), head({166, 170}), stems, beam});
}

double waves(Point p) {
    double d = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double y0 = 84 + 44 * i, phase = i * 0.9;
        const double k = 2 * std::numbers::pi / 150, amplitude = 18;
        const double f = y0 + amplitude * std::sin(k * p.x + phase);
        const double slope = amplitude * k * std::cos(k * p.x + phase);
        // Dividing the vertical gap by the curve's steepness approximates the perpendicular
        // distance, which keeps the stripe about 18 pixels thick on slopes too.
        d = std::min(d, std::abs(p.y - f) / std::sqrt(1 + slope * slope) - 9);
    }
    const double frame = std::max(std::abs(p.x - 128) - 96, std::abs(p.y - 128) - 96);
    return std::max(d, frame);  // the stripes end inside a square margin
}

double motif(IconMotif m, Point p) {
    switch (m) {
        case IconMotif::Sun: return sun(p);
        case IconMotif::Star: return star(p);
        case IconMotif::Bells: return bells(p);
        case IconMotif::Leaves: return leaves(p);
        case IconMotif::Note: return beamedNotes(p);
        case IconMotif::Waves: return waves(p);
    }
    // A value outside the enum counts as far from any shape, so only the background is painted.
    return 1e9;
}

std::uint8_t byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

}  // namespace

RgbaImage IconPainter::paint(const IconStyle& style) {
    RgbaImage image{SIZE, SIZE, std::vector<std::uint8_t>(static_cast<std::size_t>(SIZE) * SIZE * 4)};
    constexpr double SHADOW_X = 4, SHADOW_Y = 7, SHADOW_SOFTNESS = 9, SHADOW_DEPTH = 0.28;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Samples at the pixel's centre.
            const Point p{x + 0.5, y + 0.5};
            // A slightly diagonal gradient, lit from the upper left.
            const double t = std::clamp((0.85 * p.y + 0.15 * p.x) / SIZE, 0.0, 1.0);
            const engine::Color base = engine::Color::lerp(style.top, style.bottom, static_cast<float>(t));
            double rgb[3] = {base.r, base.g, base.b};
            const double glow = 0.14 * std::exp(-std::pow(length(p.x - 96, p.y - 80) / 110, 2));
            const double vignette = 0.18 * std::pow(length(p.x - 128, p.y - 128) / 181, 2);
            // Sampling up and to the left moves the shadow down and to the right.
            const double shadowDistance = motif(style.motif, {p.x - SHADOW_X, p.y - SHADOW_Y});
            // The shadow fades over 9 pixels across the outline: full from 4.5 inside, half on it,
            // gone from 4.5 outside.
            const double shadow = SHADOW_DEPTH * std::clamp(0.5 - shadowDistance / SHADOW_SOFTNESS, 0.0, 1.0);
            // A ramp one pixel wide smooths the edge: 0.46 on the outline and 0.92 from half a
            // pixel inside, so a little of the background shows through.
            const double cover = 0.92 * std::clamp(0.5 - motif(style.motif, p), 0.0, 1.0);
            for (double& c : rgb) {
                // The order matters: the motif is blended last, so its own shadow does not darken
                // it.
                c = c + (1 - c) * glow - c * vignette;
                c *= 1 - shadow;
                c = c + (1 - c) * cover;
            }
            std::uint8_t* px = image.at(x, y);
            px[0] = byte(rgb[0]), px[1] = byte(rgb[1]), px[2] = byte(rgb[2]), px[3] = 255;
        }
    }
    return image;
}

}  // namespace quartet::demosongs
