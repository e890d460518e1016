/*
 * Checks image decoding, size inspection, shrinking and sprite making, mostly against pictures
 * made on the spot. One helper encodes a six-pixel PNG and another writes a two-colour JPEG; the
 * byte helpers then patch or cut those encodings to make the broken inputs. Each broken input goes
 * through decodeImage for its message, and all but one through inspectImage as well. The shrinking
 * and sprite tests hand Texture raw RGBA bytes instead, so that averages and sizes can be worked
 * out by hand.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "support/ScratchFolder.h"
#include "tools/demosongs/PngWriter.h"

using namespace quartet;
using engine::Texture;

namespace {

using Bytes = std::vector<unsigned char>;

// Three by two: red, green, blue over white, half-transparent black, clear.
demosongs::RgbaImage sample() {
    // Four bytes a pixel in RGBA order, rows from the top: 3 × 2 × 4 = 24 bytes. The alphas 255,
    // 128 and 0 show whether decoding keeps partial and zero alpha unchanged.
    demosongs::RgbaImage image{3, 2, {}};
    image.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 128, 0, 0, 0, 0};
    return image;
}

Bytes png(const demosongs::RgbaImage& image) {
    const auto encoded = demosongs::PngWriter::encode(image);
    EXPECT_TRUE(encoded.ok());
    return Bytes(encoded->begin(), encoded->end());
}

// A JPEG of a picture whose left half is red and right half blue, written by SDL2_image.
Bytes jpeg(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The right half takes the remainder, so an odd width is still covered whole: 5 splits into 2
    // and 3.
    const SDL_Rect left{0, 0, width / 2, height}, right{width / 2, 0, width - width / 2, height};
    SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
    const quartet::testing::ScratchFolder scratch{"jpeg"};
    const auto file = scratch / "picture.jpg";
    EXPECT_EQ(IMG_SaveJPG(surface, file.string().c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives the offset of the first match. When there is none the failure is recorded but the test
// goes on, and the result is b.size(), which is no valid index.
std::size_t find(const Bytes& b, std::string_view what) {
    const auto at = std::search(b.begin(), b.end(), what.begin(), what.end());
    EXPECT_NE(at, b.end()) << what;
    return static_cast<std::size_t>(at - b.begin());
}

// Most significant byte first, as PNG stores its integers: 5000 is 0x1388, so the bytes become 00
// 00 13 88. The vector is not grown, so at + 3 has to lie inside it.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// Big-endian as in JPEG segments: 8000 is 0x1F40, written as 1F 40.
void put16(Bytes& b, std::size_t at, int v) {
    b[at] = static_cast<unsigned char>(v >> 8);
    b[at + 1] = static_cast<unsigned char>(v);
}

Bytes cut(Bytes b, std::size_t keep) {
    b.resize(keep);
    return b;
}

// Where a JPEG marker's segment begins (at its 0xFF).
std::size_t jpegMarker(const Bytes& b, unsigned char marker) {
    // Starts after the two-byte start-of-image marker. Writing the bound as i + 1 < size keeps b[i
    // + 1] in range and avoids the unsigned wrap that size - 1 would give on an empty vector.
    for (std::size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == marker) return i;
    ADD_FAILURE() << "no marker " << int(marker);
    return 0;
}

TEST(Texture, DecodesAPngPixelForPixelTopRowFirst) {
    const auto decoded = engine::decodeImage(png(sample()), "sample");
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    const Texture& t = **decoded;
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.rgba(), sample().pixels);
}

TEST(Texture, DecodesAJpegToItsSizeAndNearItsColours) {
    const auto decoded = engine::decodeImage(jpeg(32, 16), "photo");
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    const Texture& t = **decoded;
    ASSERT_EQ(t.width(), 32);
    ASSERT_EQ(t.height(), 16);
    // JPEG is lossy, so a channel may be off by up to 23, while alpha has to be exactly 255. For
    // (4, 8) in a 32-pixel row the pixel starts at byte (8 × 32 + 4) × 4 = 1040.
    const auto near = [&](int x, int y, int r, int g, int b) {
        const std::uint8_t* p = t.rgba().data() + (y * t.width() + x) * 4;
        return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24 && p[3] == 255;
    };
    EXPECT_TRUE(near(4, 8, 255, 0, 0)) << "red on the left";
    EXPECT_TRUE(near(27, 8, 0, 0, 255)) << "blue on the right";
}

TEST(Texture, RefusesWhatIsNotAWholePngOrJpegAndSaysWhy) {
    const Bytes goodPng = png(sample());
    const Bytes goodJpeg = jpeg(32, 16);
    // Both offsets point at the chunk's type name; its data starts four bytes on. In IHDR that
    // puts the width at + 4 and the height at + 8.
    const std::size_t ihdr = find(goodPng, "IHDR"), idat = find(goodPng, "IDAT");
    Bytes huge = goodPng, flat = goodPng, damaged = goodPng, noMarker = goodJpeg, wide = goodJpeg;
    // The chunk's checksum is left as it was, so the expected message also requires the size to be
    // judged before a checksum mismatch is reported.
    put32(huge, ihdr + 4, 5000);
    put32(flat, ihdr + 8, 0);
    // Skips the type name and the two-byte zlib header, then flips bits in the compressed data.
    // The chunk structure stays whole, so a walk over the chunks finds nothing amiss.
    damaged[idat + 6] ^= 0x5A;
    // Zeroing the 0xFF of the quantisation table's marker leaves a zero byte where the next
    // segment should begin.
    noMarker[jpegMarker(goodJpeg, 0xDB)] = 0x00;
    // Counted from the 0xFF of a baseline frame header: marker 2 bytes, length 2, precision 1,
    // height 2, so the width is at + 7.
    put16(wide, jpegMarker(goodJpeg, 0xC0) + 7, 8000);
    const std::string gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00";
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> says;
    };
    // The cuts follow the formats: 8 bytes are the PNG signature, 12 the whole closing IEND chunk,
    // and 2 the JPEG end marker. 47 49 46 38 is "GIF8" in hexadecimal.
    const std::vector<Case> cases{
        {"nothing", {}, {"is empty"}},
        {"a GIF", Bytes(gif.begin(), gif.end()), {"not a PNG or JPEG", "47 49 46 38"}},
        {"a lone PNG signature", cut(goodPng, 8), {"truncated", "before its closing chunk"}},
        {"a PNG cut in its image data", cut(goodPng, idat + 10), {"truncated", "IDAT"}},
        {"a PNG without its closing chunk", cut(goodPng, goodPng.size() - 12), {"truncated"}},
        {"a PNG whose image data is damaged", damaged, {"damaged", "PNG decoder"}},
        {"a PNG 5000 pixels wide", huge, {"5000 × 2", "at most 4096 × 4096"}},
        {"a PNG of no height", flat, {"3 × 0"}},
        {"a JPEG cut in half", cut(goodJpeg, goodJpeg.size() / 2), {"truncated"}},
        {"a JPEG without its end marker", cut(goodJpeg, goodJpeg.size() - 2), {"truncated", "before its end-of-image marker"}},
        {"a JPEG cut in a segment", cut(goodJpeg, jpegMarker(goodJpeg, 0xC0) + 6), {"truncated", "runs past the end"}},
        {"a JPEG missing a marker", noMarker, {"damaged", "no JPEG marker"}},
        {"a JPEG 8000 pixels wide", wide, {"8000 × 16", "at most"}},
    };
    // Iterates by reference because the damaged-data case is recognised by its address, &cases[5];
    // a copy would not match, and a case inserted before it shifts the index.
    for (const Case& c : cases) {
        const auto decoded = engine::decodeImage(c.bytes, "icon-7");
        ASSERT_FALSE(decoded.ok()) << c.what;
        const std::string& message = decoded.error().message;
        EXPECT_NE(message.find("'icon-7'"), std::string::npos) << c.what << ": " << message;
        for (const std::string& words : c.says) EXPECT_NE(message.find(words), std::string::npos) << c.what << ": " << message;
        // Only the decoder itself finds damage inside the image data.
        if (&c != &cases[5]) {
            EXPECT_FALSE(engine::inspectImage(c.bytes, "icon-7").ok()) << c.what;
        }
    }
}

TEST(Texture, InspectReadsTheSizeWithoutDecoding) {
    const auto pngSize = engine::inspectImage(png(sample()), "sample");
    ASSERT_TRUE(pngSize.ok()) << pngSize.error().message;
    EXPECT_EQ(pngSize->width, 3);
    EXPECT_EQ(pngSize->height, 2);
    const auto jpegSize = engine::inspectImage(jpeg(40, 24), "photo");
    ASSERT_TRUE(jpegSize.ok()) << jpegSize.error().message;
    EXPECT_EQ(jpegSize->width, 40);
    EXPECT_EQ(jpegSize->height, 24);
}

TEST(Texture, ShrunkAveragesThePixelsEachCoversAndKeepsTheShape) {
    // Four by two: opaque red and clear on top, opaque blue and half-clear white below, twice over.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool left = x % 2 == 0;
            if (y == 0)
                rgba.insert(rgba.end(),
                            left ? std::initializer_list<std::uint8_t>{255, 0, 0, 255} : std::initializer_list<std::uint8_t>{0, 255, 0, 0});
            else
                rgba.insert(rgba.end(), left ? std::initializer_list<std::uint8_t>{0, 0, 255, 255}
                                             : std::initializer_list<std::uint8_t>{255, 255, 255, 128});
        }
    const auto big = std::make_shared<const Texture>(4, 2, rgba);
    // The longer side comes down from 4 to 2, so each result pixel covers a 2 × 2 block of the
    // source.
    const auto small = engine::shrunk(big, 2);
    ASSERT_EQ(small->width(), 2);
    ASSERT_EQ(small->height(), 1);
    const std::uint8_t* p = small->rgba().data();
    // Of 255 + 0 + 255 + 128 alpha, red 255, blue 255 and white 128 lend their colour; the clear green lends none.
    EXPECT_EQ(p[0], 153);  // (255 * 255 + 255 * 128) / 638
    EXPECT_EQ(p[1], 51);   // (255 * 128) / 638
    EXPECT_EQ(p[2], 153);  // (255 * 255 + 255 * 128) / 638
    // The exact mean is 159.5, so this line also pins the rounding of halves upwards.
    EXPECT_EQ(p[3], 160);  // 638 / 4
    EXPECT_TRUE(std::equal(p, p + 4, p + 4)) << "the right half alike";
    EXPECT_EQ(engine::shrunk(big, 4), big) << "no larger than asked: the texture itself";
    EXPECT_EQ(engine::shrunk(big, 8), big) << "never enlarged";
    // 100 × 160 / 256 = 62.5, which has to round up to 63. The scale is not whole either, so
    // result pixels cover fractions of source pixels, and those weights must add up for white to
    // stay at 255.
    const auto odd = engine::shrunk(std::make_shared<const Texture>(256, 100, std::vector<std::uint8_t>(256 * 100 * 4, 255)), 160);
    EXPECT_EQ(odd->width(), 160);
    EXPECT_EQ(odd->height(), 63) << "its proportions kept";
    EXPECT_EQ(odd->rgba(), std::vector<std::uint8_t>(160 * 63 * 4, 255)) << "an even picture stays even";
}

TEST(Texture, ReadsAPictureFileAndNamesAFileItCannotRead) {
    const quartet::testing::ScratchFolder scratch{"texture"};
    const std::filesystem::path& folder = scratch.path();
    const Bytes bytes = png(sample());
    std::ofstream(folder / "good.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Twenty bytes reach through the signature, the IHDR length and type, and the width, ending
    // before the height.
    std::ofstream(folder / "cut.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 20);

    const auto good = engine::decodeImageFile(folder / "good.png");
    ASSERT_TRUE(good.ok()) << good.error().message;
    EXPECT_EQ((*good)->rgba(), sample().pixels);
    for (const char* bad : {"cut.png", "missing.png"}) {
        const auto failed = engine::decodeImageFile(folder / bad);
        ASSERT_FALSE(failed.ok()) << bad;
        EXPECT_NE(failed.error().message.find((folder / bad).string()), std::string::npos) << failed.error().message;
    }
}

TEST(Texture, TheShippedSongIconsDecode) {
    const auto icon = engine::decodeImageFile(std::filesystem::path(QUARTET_CONTENT_DIR) / "Icon" / "1001.png");
    ASSERT_TRUE(icon.ok()) << icon.error().message;
    EXPECT_EQ((*icon)->width(), 256);
    EXPECT_EQ((*icon)->height(), 256);
}

TEST(Texture, ASpriteOfATextureShowsItWholeAtAHundredPixelsAUnit) {
    const auto texture = std::make_shared<const Texture>(256, 128, std::vector<std::uint8_t>(256 * 128 * 4, 255));
    const auto sprite = engine::spriteOf(texture, "Icon/1001");
    EXPECT_EQ(sprite->texture, texture);
    EXPECT_EQ(sprite->name, "Icon/1001");
    // At 100 pixels a unit, 256 / 100 = 2.56 and 128 / 100 = 1.28.
    EXPECT_EQ(sprite->size, (engine::Vec2{2.56f, 1.28f}));
    EXPECT_EQ(sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(engine::spriteOf(nullptr, "tile")->size, (engine::Vec2{1, 1})) << "no texture: the art of its name";
}

}  // namespace
