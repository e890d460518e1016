/*
 * Paints each motif, encodes it as a PNG and reads it back, judging the picture by rough
 * statistics and the file by exact values. The painted image is the reference: the PNG's unpacked
 * rows go through unfilter and must give its pixels back unchanged. A separate test has the
 * encoder refuse a pixel buffer of the wrong size.
 */
#include <gtest/gtest.h>

#include <set>

#include "MediaChecks.h"
#include "tools/demosongs/IconPainter.h"
#include "tools/demosongs/PngWriter.h"

using namespace quartet::demosongs;

namespace {

// Undoes the "up" filter the writer uses, to compare pixels with the painted image.
std::vector<std::uint8_t> unfilter(const std::vector<std::uint8_t>& raw, int width, int height) {
    // A raw row is one byte longer than a pixel row, as its filter type leads it. The caller must
    // check the size of raw first; nothing here does.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        EXPECT_EQ(raw[static_cast<std::size_t>(y) * (row + 1)], 2) << "row " << y;
        for (std::size_t i = 0; i < row; ++i) {
            // The filter adds to the restored row above, so rows are undone from the top down, and
            // the top row has 0 above it. The cast wraps modulo 256: a stored 250 under a 10 gives
            // 260, which becomes 4.
            const std::uint8_t above = y > 0 ? pixels[(static_cast<std::size_t>(y) - 1) * row + i] : 0;
            pixels[static_cast<std::size_t>(y) * row + i] =
                static_cast<std::uint8_t>(raw[static_cast<std::size_t>(y) * (row + 1) + 1 + i] + above);
        }
    }
    return pixels;
}

TEST(Icon, EveryMotifPaintsAnOpaqueGradientWithALightShapeAndReadsBackExactly) {
    for (IconMotif motif : {IconMotif::Sun, IconMotif::Star, IconMotif::Bells, IconMotif::Leaves, IconMotif::Note, IconMotif::Waves}) {
        SCOPED_TRACE(static_cast<int>(motif));
        const RgbaImage image = IconPainter::paint({{0.1f, 0.2f, 0.6f, 1}, {0.6f, 0.1f, 0.3f, 1}, motif});
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(IconPainter::SIZE) * IconPainter::SIZE * 4);
        int light = 0;
        std::set<int> shades;
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
            EXPECT_EQ(image.pixels[i + 3], 255);
            if (image.pixels[i] > 220 && image.pixels[i + 1] > 220 && image.pixels[i + 2] > 220) ++light;
            shades.insert(image.pixels[i] << 16 | image.pixels[i + 1] << 8 | image.pixels[i + 2]);
        }
        // At 256 by 256 the area is 65536, so the light pixels must number between 3276 and 32768.
        const int area = IconPainter::SIZE * IconPainter::SIZE;
        EXPECT_GT(light, area / 20);   // the motif is there
        EXPECT_LT(light, area / 2);    // and leaves the gradient visible
        EXPECT_GT(shades.size(), 500u);  // smooth gradient and anti-aliased edges, not flat fills

        const auto png = PngWriter::encode(image);
        ASSERT_TRUE(png.ok());
        const auto facts = quartet::testing::readPng(*png);
        ASSERT_TRUE(facts.chunksIntact);
        EXPECT_EQ(facts.width, 256u);
        EXPECT_EQ(facts.height, 256u);
        EXPECT_EQ(facts.bitDepth, 8);
        EXPECT_EQ(facts.colourType, 6);
        ASSERT_EQ(facts.raw.size(), static_cast<std::size_t>(256) * (256 * 4 + 1));
        EXPECT_EQ(unfilter(facts.raw, 256, 256), image.pixels);
    }
}

TEST(Icon, WriterRefusesPixelsThatDoNotMatchTheSize) {
    // Sixteen pixels of four bytes need 64 bytes, and the buffer holds 10.
    const auto png = PngWriter::encode({4, 4, std::vector<std::uint8_t>(10)});
    ASSERT_FALSE(png.ok());
    EXPECT_EQ(png.error().message, "an image of 4x4 holds 10 bytes of pixels");
}

}  // namespace
