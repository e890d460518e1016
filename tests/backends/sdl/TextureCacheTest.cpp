// The cache's decoded pictures on SDL's offscreen video driver; a machine without it skips these tests.
#include "backends/sdl/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/Painter.h"
#include "backends/sdl/TextRasterizer.h"
#include "backends/sdl/Window.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

using namespace quartet;

namespace {

// Four bytes a pixel, each 200. Widening `side` first keeps the product out of int arithmetic.
// Each call makes a separate texture, so equal contents do not make two pictures the same one.
std::shared_ptr<const engine::Texture> picture(int side) {
    return std::make_shared<const engine::Texture>(side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 200));
}

struct TextureCacheTest : ::testing::Test {
    engine::Engine engine;
    std::unique_ptr<sdl::Window> window;
    std::unique_ptr<sdl::Painter> painter;
    std::unique_ptr<sdl::TextureCache> cache;

    void SetUp() override {
        auto opened = sdl::Window::open(engine.screen(), {.vsync = false, .offscreen = true});
        if (!opened) GTEST_SKIP() << "SDL's offscreen video driver is not available here: " << opened.error().message;
        window = std::move(opened.value());
        painter = std::make_unique<sdl::Painter>(*window);
        // Built last because it draws through the painter, which in turn was built on the window.
        // A skipped SetUp returns before this and leaves the pointers null.
        cache = std::make_unique<sdl::TextureCache>(*painter, engine.log());
    }
    void TearDown() override {
        // Reverse of the building order: the cache goes while its painter exists, and the painter
        // while its window does.
        cache.reset();
        painter.reset();
        window.reset();
    }
};

TEST_F(TextureCacheTest, APictureIsSentOnceAndItsTextureGoesWithIt) {
    auto shown = picture(16);
    const auto* first = cache->picture(shown);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 16);
    cache->endFrame();
    // The same pointer comes back in the next frame, so the entry was neither moved nor made
    // again.
    EXPECT_EQ(cache->picture(shown), first) << "kept while the picture lives";
    EXPECT_EQ(cache->made(), 1);
    cache->endFrame();

    // Drops the last reference. The cache must not own the picture, or it would stay alive and its
    // texture would never be let go.
    shown.reset();
    cache->endFrame();
    EXPECT_EQ(cache->size(), 0u) << "the freed picture's texture is freed at the frame's end";
    // A null picture gives null back and is not an error.
    EXPECT_EQ(cache->picture(nullptr), nullptr);
}

TEST_F(TextureCacheTest, APictureNotDrawnForAWhileIsSentAgainWhenDrawn) {
    const auto shown = picture(8);
    ASSERT_NE(cache->picture(shown), nullptr);
    // Runs KEEP_UNUSED_FRAMES + 2 times, just past the limit. The test still holds the picture, so
    // disuse is the only reason for its texture to go.
    for (long frame = 0; frame <= sdl::TextureCache::KEEP_UNUSED_FRAMES + 1; ++frame) cache->endFrame();
    EXPECT_EQ(cache->size(), 0u);
    ASSERT_NE(cache->picture(shown), nullptr);
    // One for the first drawing and one after the texture was dropped.
    EXPECT_EQ(cache->made(), 2);
}

TEST_F(TextureCacheTest, AnUnknownPictureNameIsSaidOnceByNameAndStillDrawn) {
    engine.log().setSink({});
    engine.log().startCapture();
    sdl::TextRasterizer text(engine.log());
    EXPECT_NE(cache->art("no_such_picture", 40, 20, text), nullptr) << "drawn all the same";
    EXPECT_NE(cache->art("no_such_picture", 80, 40, text), nullptr) << "at another size";
    // Lets both sizes expire, so the next request has to paint again. That is when a report
    // remembered along with the texture would be repeated.
    for (long frame = 0; frame <= sdl::TextureCache::KEEP_UNUSED_FRAMES + 1; ++frame) cache->endFrame();
    EXPECT_NE(cache->art("no_such_picture", 40, 20, text), nullptr) << "painted again after it was freed";
    ASSERT_NE(cache->art("gem", 40, 40, text), nullptr);

    const std::vector<std::string> lines = engine.log().captured();
    const auto naming = [](const std::string& name) {
        // The quotes are part of the search, so a longer name that contains this one does not
        // match.
        return [name](const std::string& line) { return line.find('"' + name + '"') != std::string::npos; };
    };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), naming("no_such_picture")), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), naming("gem")), 0) << "a known name is not reported";
}

}  // namespace

TEST_F(TextureCacheTest, PastItsBudgetTheTexturesDrawnLongestAgoGoButNeverOneOfThisFrame) {
    // 32 × 32 pixels of 4 bytes are 4,096 bytes, so the budget of three pictures is 12,288.
    constexpr std::size_t SIDE = 32, BYTES = SIDE * SIDE * 4;
    // Replaces the cache SetUp made, which had no budget given. Its counters start again from
    // zero.
    cache = std::make_unique<sdl::TextureCache>(*painter, engine.log(), 3 * BYTES);
    std::vector<std::shared_ptr<const engine::Texture>> pictures;
    // Held here to the end, so no texture goes because its picture was freed.
    for (int i = 0; i < 6; ++i) pictures.push_back(picture(SIDE));
    for (int i = 0; i < 4; ++i) {  // one a frame, as a list scrolled fast shows a new icon each frame
        ASSERT_NE(cache->picture(pictures[static_cast<std::size_t>(i)]), nullptr);
        cache->endFrame();
    }
    // The fourth picture took the cache over its budget, and at that frame's end picture 0, drawn
    // longest ago, was dropped. Pictures 1, 2 and 3 remain.
    EXPECT_EQ(cache->size(), 3u);
    EXPECT_EQ(cache->heldBytes(), 3 * BYTES);
    EXPECT_EQ(cache->made(), 4);
    cache->picture(pictures[1]);  // still kept: not painted again
    EXPECT_EQ(cache->made(), 4);
    cache->picture(pictures[0]);  // the one dropped comes back
    EXPECT_EQ(cache->made(), 5);
    // Pictures 2 and 3 are still held, so just 4 and 5 are new and the count of made textures goes
    // from 5 to 7.
    for (std::size_t i = 2; i < 6; ++i) cache->picture(pictures[i]);  // six in one frame, twice the budget
    const long made = cache->made();
    cache->endFrame();
    EXPECT_EQ(cache->size(), 6u) << "all drawn in this frame stay";
    // Picture 5 is now the only one drawn in the new frame. The other five may go, and three of
    // them do to get back to the budget.
    cache->picture(pictures[5]);
    cache->endFrame();
    EXPECT_EQ(cache->size(), 3u) << "a frame later the others go until the rest fit";
    EXPECT_EQ(cache->heldBytes(), 3 * BYTES);
    EXPECT_EQ(cache->picture(pictures[5])->width, static_cast<int>(SIDE));
    EXPECT_EQ(cache->made(), made) << "the one drawn again was kept";
}
