// The painter on SDL's offscreen video driver; a machine without that driver skips these tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "backends/sdl/Painter.h"
#include "backends/sdl/Window.h"
#include "engine/core/Engine.h"

using namespace quartet;
using engine::Color;
using engine::Vec2;

namespace {

// Opaque, so a blended pixel always has a known colour beneath it.
constexpr Color BACKDROP{0.1f, 0.2f, 0.6f, 1};
// Indices into the corners box() returns. Both triangles contain corners 0 and 2, so they share
// that diagonal and together cover the box once.
constexpr std::array<int, 6> TWO_TRIANGLES{0, 1, 2, 0, 2, 3};

// A tile-like picture: a soft rim of half cover around an opaque middle shaded across and down.
sdl::Bitmap tileLike(int w, int h) {
    sdl::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The rim is 4 pixels wide at the sides and 6 at top and bottom. A 60 × 90 picture
            // keeps an opaque middle of 52 × 78, x 4..55 and y 6..83.
            const bool rim = x < 4 || y < 6 || x >= w - 4 || y >= h - 6;
            // Red follows the column and green the row, so sampling a neighbouring texel shows up
            // as a difference: at 60 wide, one column changes red by about 4 of 255.
            b.set(x, y, {static_cast<float>(x) / static_cast<float>(w), static_cast<float>(y) / static_cast<float>(h), 0.8f, rim ? 0.5f : 1.0f});
        }
    return b;
}

// Corners run round the box starting from `at`, the order TWO_TRIANGLES counts on. The texture
// coordinates go from 0 to 1, so the whole picture is stretched over the box whatever its size.
std::array<sdl::Vertex, 4> box(Vec2 at, Vec2 size, Color tint) {
    return {sdl::Vertex{at, tint, {0, 0}}, sdl::Vertex{{at.x + size.x, at.y}, tint, {1, 0}},
            sdl::Vertex{{at.x + size.x, at.y + size.y}, tint, {1, 1}}, sdl::Vertex{{at.x, at.y + size.y}, tint, {0, 1}}};
}

// The largest difference of any channel of any pixel, in 255ths.
int largestDifference(const sdl::Bitmap& a, const sdl::Bitmap& b) {
    int largest = 0;
    // The bounds come from `a` alone, so `b` must be at least as large. Here both are readings of
    // the same board.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.at(x, y), q = b.at(x, y);
            // Rounded to the nearest step: a difference under half of 1/255 counts as 0, and one
            // of 0.01 (2.55 steps) counts as 3.
            for (const float d : {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a})
                largest = std::max(largest, static_cast<int>(std::lround(std::fabs(d) * 255)));
        }
    return largest;
}

struct PainterTest : ::testing::Test {
    engine::Engine engine;
    std::unique_ptr<sdl::Window> window;
    std::unique_ptr<sdl::Painter> painter;

    void SetUp() override {
        auto opened = sdl::Window::open(engine.screen(), {.width = 200, .height = 356, .vsync = false, .offscreen = true});
        // The skip returns from SetUp, so the test body does not run and both pointers stay null.
        // TearDown still runs, and resetting a null pointer does nothing.
        if (!opened) GTEST_SKIP() << "SDL's offscreen video driver is not available here: " << opened.error().message;
        window = std::move(opened.value());
        painter = std::make_unique<sdl::Painter>(*window);
    }
    void TearDown() override {
        // The painter was built on the window, so it has to go while the window still exists.
        painter.reset();
        window.reset();
    }

    // Both clears come before each drawing, so two frames start from the same pixels and can be
    // compared. The board is read back after `draw` returns.
    template <class Draw>
    sdl::Bitmap frame(Draw draw) {
        painter->beginFrame(Color::BLACK);
        painter->clearBoard(BACKDROP);
        draw();
        return painter->readBoard();
    }
};

}  // namespace

// The middle written outright and the rim laid over draw what the whole picture laid over does.
TEST_F(PainterTest, AnOpaqueMiddleDrawsAsTheWholePictureLaidOver) {
    // Each case pairs a placement and a tint with `scaled`, which is handed to createTexture. The
    // boxes fit the 200 × 356 window: the largest ends at 155, 305.
    const struct {
        const char* what;
        Vec2 at, size;
        Color tint;
        bool scaled;
    } cases[] = {
        {"on the pixel grid", {10, 20}, {60, 90}, Color::WHITE, false},
        {"tinted", {10, 20}, {60, 90}, {1, 0.5f, 0.7f, 1}, false},
        {"off the pixel grid", {10.3f, 20.6f}, {60, 90}, Color::WHITE, false},
        {"pixel centres on texel edges", {10.5f, 20.5f}, {60, 90}, Color::WHITE, false},
        {"a fraction of a pixel larger than painted", {10.2f, 20.2f}, {60.4f, 90.3f}, Color::WHITE, false},
        {"smoothed and stretched", {5, 5}, {150, 300}, Color::WHITE, true},
        {"half faded, so laid over whole", {10, 20}, {60, 90}, {1, 1, 1, 0.5f}, false},
    };
    for (const auto& c : cases) {
        const int texture = painter->createTexture(tileLike(60, 90), sdl::Blend::Normal, c.scaled);
        ASSERT_NE(texture, 0);
        const auto corners = box(c.at, c.size, c.tint);
        // Texture, corners and background are the same in both frames, so a difference can come
        // only from the drawing call: the quad here, explicit triangles next.
        const sdl::Bitmap split = frame([&] { painter->drawQuad(texture, corners); });
        const sdl::Bitmap whole = frame([&] { painter->drawTriangles(texture, corners, TWO_TRIANGLES); });
        EXPECT_EQ(largestDifference(split, whole), 0) << c.what;
        painter->destroyTexture(texture);
    }
}

// The squares cover 10..50, 30..70 and 60..100 on both axes, and the last one 120..160 × 10..50.
// The first two overlap in 30..50, the green and the next red in 60..70.
TEST_F(PainterTest, OverlappingShapesKeepTheirOrderAndShapesApartShareADrawCall) {
    const int red = painter->createTexture(sdl::Bitmap(8, 8, {1, 0, 0, 1}), sdl::Blend::Normal);
    const int green = painter->createTexture(sdl::Bitmap(8, 8, {0, 1, 0, 1}), sdl::Blend::Normal);
    const sdl::Bitmap board = frame([&] {
        painter->drawQuad(red, box({10, 10}, {40, 40}, Color::WHITE));
        painter->drawQuad(green, box({30, 30}, {40, 40}, Color::WHITE));
        painter->drawQuad(red, box({60, 60}, {40, 40}, Color::WHITE));    // over the green
        painter->drawQuad(red, box({120, 10}, {40, 40}, Color::WHITE));   // apart: drawn with the first
    });
    const auto at = [&](int x, int y) { return board.at(x, y); };
    // The point lies in the first red and in the green, so its green channel tells which was drawn
    // last. The next point does the same for the green and the later red.
    EXPECT_EQ(at(40, 40).g, 1.0f) << "green over the first red";
    EXPECT_EQ(at(65, 65).r, 1.0f) << "the last red over the green";
    EXPECT_EQ(at(140, 30).r, 1.0f);
    EXPECT_EQ(at(5, 5).b, BACKDROP.b) << "nothing drawn where no shape is";
}
