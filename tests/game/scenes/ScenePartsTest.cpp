/*
 * Checks that art() returns one shared sprite per picture while an engine lives, and works again
 * under the next engine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/SceneParts.h"

namespace quartet::scenes {
namespace {

TEST(SceneParts, RowsShareOneSpritePerPictureWithinAnEngine) {
    // Weak, so this handle cannot itself keep the sprite alive past the engine.
    std::weak_ptr<const engine::Sprite> gem;
    {
        engine::Engine engine;
        const auto first = art(Pictures::GEM);
        EXPECT_EQ(art(Pictures::GEM), first);
        EXPECT_NE(art(Pictures::STAR), first);
        gem = first;
    }
    EXPECT_TRUE(gem.expired()) << "the sprites go with their engine";
    engine::Engine next;
    EXPECT_EQ(art(Pictures::GEM)->name, Pictures::GEM);
}

}  // namespace
}  // namespace quartet::scenes
