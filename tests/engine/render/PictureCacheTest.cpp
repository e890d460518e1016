/*
 * Checks a cache that decodes pictures near the size they are drawn at, holds them within a byte
 * budget and does not retry a source that failed. A CountedSource makes sources whose callback
 * hands over PNG bytes, and at() turns such a source and a drawn size into a picture, or null on
 * failure. The number of reads is what tells a cached picture from a newly decoded one. The log is
 * captured so that failures can be checked by their messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PictureCache.h"
#include "engine/render/PictureSource.h"
#include "engine/render/Sprite.h"
#include "support/ScratchFolder.h"
#include "tools/demosongs/PngWriter.h"

using namespace quartet;
using engine::PictureCache;
using engine::PictureSource;

namespace {

using Bytes = std::vector<unsigned char>;

// A square picture of one colour, encoded.
Bytes squarePng(int side) {
    demosongs::RgbaImage image{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4), 200)};
    const auto encoded = demosongs::PngWriter::encode(image);
    return Bytes(encoded->begin(), encoded->end());
}

// A source that counts its reads and can be made to fail.
struct CountedSource {
    int reads = 0;
    bool fail = false;
    Bytes bytes = squarePng(256);
    // The callback holds a pointer to this object, which must therefore outlive the sources it
    // makes. Those sources share one count and one failure switch, and the bytes are not read
    // until the callback is called.
    std::shared_ptr<const PictureSource> make(const std::string& name) {
        return std::make_shared<const PictureSource>(name, engine::PictureSize{256, 256}, [this]() -> engine::Result<Bytes> {
            ++reads;
            if (fail) return engine::Error{"the cache folder lost it"};
            return bytes;
        });
    }
};

struct PictureCacheTest : ::testing::Test {
    engine::Log log;
    void SetUp() override {
        log.setSink({});
        log.startCapture();
    }
};

}  // namespace

// The decoded sizes fit steps of 32: 142 goes up to 160 and 161 to 192. The source is 256 wide, so
// 460 and 4000 both stop there and share one entry.
TEST_F(PictureCacheTest, DecodesAtTheSizeDrawnRoundedUpAndNeverLarger) {
    PictureCache cache(log);
    CountedSource counted;
    const auto source = counted.make("icon 7");
    struct Case {
        int drawn;
        int decoded;
    };
    for (const Case c : {Case{142, 160}, Case{150, 160}, Case{160, 160}, Case{161, 192}, Case{460, 256}, Case{4000, 256}}) {
        const auto picture = cache.at(source, c.drawn);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), c.decoded) << "drawn at " << c.drawn;
    }
    EXPECT_EQ(counted.reads, 3) << "160, 192 and the whole picture; the rest came from the cache";
    // Four bytes a pixel; the three sizes of the same picture are held side by side, 512000 bytes
    // in all.
    EXPECT_EQ(cache.heldBytes(), (160u * 160 + 192u * 192 + 256u * 256) * 4);
}

TEST_F(PictureCacheTest, KeepsWithinItsBudgetDroppingThePicturesDrawnLongestAgo) {
    // No frame function is given here, so a picture may be dropped right after it was drawn.
    PictureCache cache(log, 2 * 160 * 160 * 4);  // room for two pictures drawn at 160
    CountedSource counted;
    std::vector<std::shared_ptr<const PictureSource>> sources;
    for (int i = 0; i < 3; ++i) sources.push_back(counted.make("icon " + std::to_string(i)));
    cache.at(sources[0], 150);
    cache.at(sources[1], 150);
    cache.at(sources[0], 150);  // drawn again: 1 is now the oldest
    // The third picture passes the budget, and number 1, drawn before the second use of number 0,
    // has to go.
    cache.at(sources[2], 150);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_LE(cache.heldBytes(), 2u * 160 * 160 * 4);
    const int reads = counted.reads;
    cache.at(sources[0], 150);
    cache.at(sources[2], 150);
    EXPECT_EQ(counted.reads, reads) << "the two drawn last are kept";
    cache.at(sources[1], 150);
    EXPECT_EQ(counted.reads, reads + 1) << "the one dropped is read again";

    // The cache may still hold a picture of a source the test has let go; two further pictures
    // must not push the count past two.
    sources[1].reset();  // its sprite is gone
    cache.at(sources[0], 150);
    cache.at(counted.make("icon 3"), 150);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(PictureCacheTest, NeverDropsAPictureDrawnInTheFrameUnderWay) {
    std::int64_t frame = 0;
    // The lambda reads the variable by reference, so each ++frame below starts a new frame for the
    // cache.
    PictureCache cache(log, 2 * 160 * 160 * 4, [&frame] { return frame; });  // room for two at 160
    CountedSource counted;
    std::vector<std::shared_ptr<const PictureSource>> sources;
    for (int i = 0; i < 4; ++i) sources.push_back(counted.make("icon " + std::to_string(i)));
    for (int i = 0; i < 3; ++i) ASSERT_NE(cache.at(sources[static_cast<std::size_t>(i)], 150), nullptr);
    EXPECT_EQ(cache.size(), 3u) << "three rows in view in one frame stay, over the budget";
    EXPECT_EQ(counted.reads, 3);

    ++frame;
    cache.at(sources[2], 150);
    // Pictures 0 and 1 were last drawn in the frame before, and both must go for 2 and 3 to fit
    // the budget.
    cache.at(sources[3], 150);  // a row scrolled in: room is made from the frame before
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_LE(cache.heldBytes(), 2u * 160 * 160 * 4);
    const int reads = counted.reads;
    cache.at(sources[2], 150);
    cache.at(sources[3], 150);
    EXPECT_EQ(counted.reads, reads) << "both drawn in this frame are kept";

    ++frame;
    ASSERT_NE(cache.at(sources[0], 150), nullptr);
    EXPECT_EQ(counted.reads, reads + 1) << "the row scrolled back decodes its icon again";
}

TEST_F(PictureCacheTest, ASourceThatFailsIsSaidOnceAndNotReadAgain) {
    PictureCache cache(log);
    CountedSource counted;
    counted.fail = true;
    const auto source = counted.make("icon 9");
    EXPECT_EQ(cache.at(source, 100), nullptr);
    // A different size from the call before, so the failure is remembered for the source and not
    // for one size of it.
    EXPECT_EQ(cache.at(source, 300), nullptr);
    EXPECT_EQ(counted.reads, 1);
    EXPECT_EQ(log.captured(), std::vector<std::string>{"the cache folder lost it"});
    CountedSource garbage;
    // Here the read succeeds and the decoding fails, as these bytes are no PNG.
    garbage.bytes = {'G', 'I', 'F'};
    EXPECT_EQ(cache.at(garbage.make("icon 10"), 100), nullptr);
    ASSERT_EQ(log.captured().size(), 2u);
    EXPECT_NE(log.captured()[1].find("'icon 10'"), std::string::npos) << log.captured()[1];
    EXPECT_EQ(cache.at(nullptr, 100), nullptr);
}

TEST_F(PictureCacheTest, SourcesFromBytesAndFilesAreCheckedWhenMadeAndSized) {
    const quartet::testing::ScratchFolder scratch{"pictures"};
    const Bytes bytes = squarePng(64);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is opened below.
    std::ofstream(scratch / "icon.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto fromFile = PictureSource::ofFile("icon", scratch / "icon.png");
    ASSERT_TRUE(fromFile.ok()) << fromFile.error().message;
    EXPECT_EQ((*fromFile)->size().width, 64);
    const auto sprite = engine::spriteOf(*fromFile);
    // 64 pixels become 0.64 units, a hundred pixels to the unit.
    EXPECT_EQ(sprite->size, (engine::Vec2{0.64f, 0.64f})) << "sized as a texture of its size";
    EXPECT_EQ(sprite->texture, nullptr) << "no pixels until it is drawn";
    const auto decoded = (*fromFile)->decode(32);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ((*decoded)->width(), 32);

    // The source remembers the path and reads the file again for each decode, so removing it makes
    // the next decode fail, with the file named in the message.
    std::filesystem::remove(scratch / "icon.png");
    const auto gone = (*fromFile)->decode(32);
    ASSERT_FALSE(gone.ok());
    EXPECT_NE(gone.error().message.find("icon.png"), std::string::npos) << gone.error().message;

    EXPECT_TRUE(PictureSource::ofBytes("icon", bytes).ok());
    // A PNG's signature and header chunk take 33 bytes, so 30 bytes cut the header short, and this
    // is noticed when the source is made rather than when it is drawn.
    const auto bad = PictureSource::ofBytes("broken icon", Bytes(bytes.begin(), bytes.begin() + 30));
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().message.find("'broken icon' is truncated"), std::string::npos) << bad.error().message;
    EXPECT_FALSE(PictureSource::ofFile("missing", scratch / "missing.png").ok());
}
