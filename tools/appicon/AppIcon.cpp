#include "tools/appicon/AppIcon.h"

#include <algorithm>
#include <cmath>

namespace quartet::appicon {

namespace {

using engine::Color;

// A box on the unit square, top-left origin.
struct Box {
    float left, top, right, bottom, radius;
};

// The board's night theme: its background from top to bottom, its tiles and the long tile's trail.
constexpr Color TOP = {0x1B / 255.f, 0x21 / 255.f, 0x48 / 255.f, 1};
constexpr Color BOTTOM = {0x06 / 255.f, 0x07 / 255.f, 0x0F / 255.f, 1};
constexpr Color TILE = {0x5B / 255.f, 0x8C / 255.f, 0xFF / 255.f, 1};
constexpr Color LONG_TILE = {0x9B / 255.f, 0x6B / 255.f, 0xFF / 255.f, 1};
constexpr Color TRAIL = {0xC9 / 255.f, 0xD4 / 255.f, 0xFF / 255.f, 1};
constexpr Color LANE_LINE = {1, 1, 1, 0.18f};

constexpr Box BACKGROUND = {0.03f, 0.03f, 0.97f, 0.97f, 0.2f};
constexpr float LANE_WIDTH = (BACKGROUND.right - BACKGROUND.left) / 4;
// Tiles stand a little apart from the lane lines; they start and end clear of the rounded corners.
constexpr float TILE_INSET = 0.025f;

// A tile filling lane `lane` (0 to 3) from top to bottom.
constexpr Box tileIn(int lane, float top, float bottom) {
    const float left = BACKGROUND.left + LANE_WIDTH * static_cast<float>(lane);
    return {left + TILE_INSET, top, left + LANE_WIDTH - TILE_INSET, bottom, 0.035f};
}

constexpr Box SHORT_TILES[] = {tileIn(0, 0.18f, 0.42f), tileIn(2, 0.5f, 0.74f)};
constexpr Box LONG = tileIn(3, 0.24f, 0.77f);
constexpr Box LONG_TRAIL = {LONG.left + 0.06f, LONG.top + 0.06f, LONG.right - 0.06f, LONG.bottom - 0.06f, 0.02f};

// Signed distance from a point to a rounded box, in the square's units: negative inside.
float distance(const Box& box, float x, float y) {
    const float halfWidth = (box.right - box.left) / 2 - box.radius;
    const float halfHeight = (box.bottom - box.top) / 2 - box.radius;
    const float dx = std::abs(x - (box.left + box.right) / 2) - halfWidth;
    const float dy = std::abs(y - (box.top + box.bottom) / 2) - halfHeight;
    const float outside = std::hypot(std::max(dx, 0.f), std::max(dy, 0.f));
    return outside + std::min(std::max(dx, dy), 0.f) - box.radius;
}

// How much of a pixel of `size` a box covers at a pixel centre: the edge is one pixel wide.
float coverage(const Box& box, float size, float px, float py) {
    return std::clamp(0.5f - distance(box, px / size, py / size) * size, 0.f, 1.f);
}

Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

void fill(sdl::Bitmap& icon, const Box& box, Color color) {
    const auto size = static_cast<float>(icon.width());
    icon.paint([&](float px, float py) { return Color{color.r, color.g, color.b, color.a * coverage(box, size, px, py)}; });
}

void paintBackground(sdl::Bitmap& icon) {
    const auto size = static_cast<float>(icon.width());
    icon.paint([&](float px, float py) {
        Color c = mix(TOP, BOTTOM, std::clamp((py / size - BACKGROUND.top) / (BACKGROUND.bottom - BACKGROUND.top), 0.f, 1.f));
        c.a = coverage(BACKGROUND, size, px, py);
        return c;
    });
}

// The lines between lanes: at least one pixel wide, so small icons keep them.
void paintLaneLines(sdl::Bitmap& icon) {
    const float width = std::max(0.008f, 1.f / static_cast<float>(icon.width()));
    for (int line = 1; line < 4; ++line) {
        const float x = BACKGROUND.left + LANE_WIDTH * static_cast<float>(line);
        fill(icon, {x - width / 2, BACKGROUND.top + 0.06f, x + width / 2, BACKGROUND.bottom - 0.06f, 0}, LANE_LINE);
    }
}

}  // namespace

sdl::Bitmap AppIcon::paint(int size) {
    sdl::Bitmap icon(size, size);
    paintBackground(icon);
    paintLaneLines(icon);
    for (const Box& tile : SHORT_TILES) fill(icon, tile, TILE);
    fill(icon, LONG, LONG_TILE);
    fill(icon, LONG_TRAIL, TRAIL);
    return icon;
}

}  // namespace quartet::appicon
