/*
 * Paints the menu's pictures by name into bitmaps and judges them by their pixels, with no stored
 * images to compare with. Small helpers reduce a bitmap, or a pair of equal size, to one number:
 * summed alpha, mostly opaque pixels, or pixels that look different. The tests hold these numbers
 * against limits scaled to the picture's size or against a second painted picture, so one rule
 * serves both the small and the large height.
 */
#include "backends/sdl/SpriteArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace quartet;
using engine::Color;
using sdl::Bitmap;
using sdl::SpriteArt;

namespace {

// A menu picture and the shape of the box the menu shows it in, as width over height.
struct MenuPicture {
    const char* name;
    int aspect;
};

const std::vector<MenuPicture> MENU_PICTURES{
    {"rays", 1},  {"stars_1", 3},       {"stars_2", 3},      {"stars_3", 3}, {"badge_new", 2},  {"check", 1},
    {"plate", 3}, {"line", 3},          {"lock", 1},         {"play", 1},    {"preview", 1},    {"pill", 3},
    {"row", 5},   {"heart_outline", 1}, {"heart_filled", 1}, {"close", 1},   {"icon_frame", 1}, {"spinner", 1},
    {"ad", 1},    {"logo", 1},          {"gem_small", 1},    {"scrim", 1},
};

const std::vector<int> HEIGHTS{40, 256};

float coverage(const Bitmap& b) {
    float sum = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) sum += b.at(x, y).a;
    return sum;
}

int solidPixels(const Bitmap& b) {
    int count = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) count += b.at(x, y).a > 0.5f ? 1 : 0;
    return count;
}

// Pixels that look different once laid over something: their coverage or their shade times it.
int differingPixels(const Bitmap& a, const Bitmap& b) {
    // Takes both bitmaps to be the same size, since only a's is looped over. Red is weighted by
    // alpha, so two fully clear pixels count as equal whatever their colour; at alpha 1, red 0.9
    // against 0.7 gives 0.2 and counts.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.at(x, y), q = b.at(x, y);
            if (std::fabs(p.a - q.a) + std::fabs(p.r * p.a - q.r * q.a) > 0.1f) ++count;
        }
    return count;
}

// The art paints on the CPU and needs no window, only the fonts for its words.
struct SpriteArtTest : ::testing::Test {
    engine::Log log;
    // Built with log, so log has to be declared first: members are initialised in the order they
    // are declared.
    sdl::TextRasterizer text{log};

    SpriteArtTest() { log.setSink({}); }
};

}  // namespace

TEST_F(SpriteArtTest, EveryMenuPictureIsItsOwnAtSmallAndLargeSizes) {
    for (const MenuPicture& picture : MENU_PICTURES)
        for (const int h : HEIGHTS) {
            SCOPED_TRACE(std::string(picture.name) + " at height " + std::to_string(h));
            const int w = picture.aspect * h;
            const Bitmap painted = SpriteArt::paint(picture.name, w, h, text);
            // An unknown name still yields a picture. A menu name that fell through to it would
            // differ in 0 pixels, while at 40 by 40 at least 1600 / 200 = 8 must differ.
            const Bitmap plain = SpriteArt::paint("no_such_picture", w, h, text);
            ASSERT_EQ(painted.width(), w);
            ASSERT_EQ(painted.height(), h);
            EXPECT_GE(solidPixels(painted), w / 2);
            EXPECT_GE(differingPixels(painted, plain), w * h / 200);
        }
}

TEST_F(SpriteArtTest, MenuLightFallsOnlyOnTheBodyItBelongsTo) {
    for (const MenuPicture& picture : MENU_PICTURES) {
        if (!SpriteArt::hasShine(picture.name)) continue;
        for (const int h : HEIGHTS) {
            SCOPED_TRACE(std::string(picture.name) + " at height " + std::to_string(h));
            const int w = picture.aspect * h;
            const Bitmap body = SpriteArt::paint(picture.name, w, h, text);
            const Bitmap shine = SpriteArt::paintShine(picture.name, w, h);
            EXPECT_GT(coverage(shine), 0.002f * static_cast<float>(w * h));
            int stray = 0;
            // Light may exceed the body's alpha by 0.03 at most, so a shine of 0.2 over a clear
            // spot is stray.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) stray += shine.at(x, y).a > body.at(x, y).a + 0.03f ? 1 : 0;
            EXPECT_EQ(stray, 0);
        }
    }
}

TEST_F(SpriteArtTest, TheFilledHeartCoversMoreThanItsOutline) {
    for (const int h : HEIGHTS) {
        SCOPED_TRACE("height " + std::to_string(h));
        const float outline = coverage(SpriteArt::paint("heart_outline", h, h, text));
        const float filled = coverage(SpriteArt::paint("heart_filled", h, h, text));
        EXPECT_GT(filled, 1.5f * outline);
    }
}

TEST_F(SpriteArtTest, TheNewBadgeCarriesItsWordInDark) {
    if (text.measure("NEW", 40, true) == 0) GTEST_SKIP() << "the bold font cannot be opened here";
    const int h = 120, w = 240;
    const Bitmap badge = SpriteArt::paint("badge_new", w, h, text);
    // The button stands in as a picture without the word. The limit 240 * 120 / 20 asks for more
    // than 1440 pixels whose red is lower by over 0.4.
    const Bitmap bare = SpriteArt::paint("button", w, h, text);
    int darkened = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) darkened += badge.at(x, y).r < bare.at(x, y).r - 0.4f ? 1 : 0;
    EXPECT_GT(darkened, w * h / 20);
}
