#include "backends/sdl/StarArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "backends/sdl/ArtShapes.h"

namespace quartet::sdl::art {

namespace {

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

}  // namespace

void star(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    solidStar(b, {static_cast<float>(b.width()) / 2, static_cast<float>(b.height()) / 2 + 0.03f * s}, s, 0);
}

namespace {

// The soft light at p on a star of size s around c.
float glintAt(Point p, Point c, float s) {
    const float r = length(p.x - c.x + 0.06f * s, p.y - c.y + 0.13f * s) / (0.2f * s);
    return 0.45f * std::exp(-r * r);
}

}  // namespace

void starShine(Bitmap& b) {
    const float s = static_cast<float>(std::min(b.width(), b.height()));
    const Point c{static_cast<float>(b.width()) / 2, static_cast<float>(b.height()) / 2 + 0.03f * s};
    b.paint([&](float x, float y) { return grey(1, glintAt({x, y}, c, s)); });
}

namespace {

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

}  // namespace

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

// The kinds the art's table names.
template void starRow<1>(Bitmap&);
template void starRow<2>(Bitmap&);
template void starRow<3>(Bitmap&);
template void starRowShine<1>(Bitmap&);
template void starRowShine<2>(Bitmap&);
template void starRowShine<3>(Bitmap&);

}  // namespace quartet::sdl::art
