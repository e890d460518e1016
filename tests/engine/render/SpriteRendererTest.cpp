/*
 * Checks the world bounds that a sprite renderer derives from sprite size, pivot and transforms,
 * and that renderers given one material really share it. The bounds are read right after each
 * change with no frame run in between, so they have to reflect the current values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

using namespace quartet::engine;

namespace {
void openScene(Engine& e) {
    e.scenes().registerScene("Main", [](Scene&) {});
    e.scenes().loadScene("Main");
    e.settle();
}
}  // namespace

TEST(SpriteRenderer, BoundsScaleWithTheParentAboutThePivot) {
    Engine e;
    openScene(e);
    GameObject& parent = e.createObject("parent");
    parent.transform().setLocalPosition({1, 1, 0});
    parent.transform().setLocalScale({2, 3, 1});
    GameObject& child = e.createObject("child", &parent.transform());
    child.transform().setLocalPosition({1, 0, 0});  // world (3, 1)
    auto& renderer = child.addComponent<SpriteRenderer>();

    // With the corner pivot the sprite's lower left sits at (3, 1), so its centre is half a size
    // further on: (3 + 1, 1 + 3) = (4, 4). The quarter turn comes before the parent's scale: 1 x 2
    // turns into 2 x 1, then scales to 4 x 3, hence extents 2 and 1.5. Scaling first would give 3
    // and 1.
    struct Case {
        const char* name;
        bool hasSprite;
        Vec2 pivot;
        float rotation;
        Vec2 center, extents;
    };
    // The sprite is 1 x 2 at scale 1, so 2 x 6 in the world.
    const Case cases[] = {
        {"centre pivot", true, {0.5f, 0.5f}, 0, {3, 1}, {1, 3}},
        {"corner pivot", true, {0, 0}, 0, {4, 4}, {1, 3}},
        {"turned a quarter inside the parent's scale", true, {0.5f, 0.5f}, 90, {3, 1}, {2, 1.5f}},
        {"no sprite", false, {0.5f, 0.5f}, 0, {3, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a sprite the bounds shrink to a point at the object's position.
        renderer.sprite = c.hasSprite ? std::make_shared<const Sprite>(Sprite{"tile", {1, 2}, c.pivot}) : nullptr;
        // Set in each case because the child is reused, or the quarter turn would carry over.
        child.transform().setLocalRotation(c.rotation);
        const Bounds b = renderer.bounds();
        EXPECT_NEAR(b.center.x, c.center.x, 1e-4);
        EXPECT_NEAR(b.center.y, c.center.y, 1e-4);
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-4);
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-4);
    }
}

TEST(Material, SharedColourPropertiesReadWhiteUntilSet) {
    Engine e;
    openScene(e);
    auto shared = std::make_shared<Material>();
    auto& a = e.createObject("a").addComponent<SpriteRenderer>();
    auto& b = e.createObject("b").addComponent<SpriteRenderer>();
    // Both renderers hold the same object, so the colour set through one must show through the
    // other.
    a.material = b.material = shared;

    EXPECT_FALSE(shared->hasProperty("_Color"));
    EXPECT_EQ(shared->getColor("_Color"), Color::WHITE);
    a.material->setColor("_Color", Color{1, 0, 0, 1});
    EXPECT_TRUE(b.material->hasProperty("_Color"));
    EXPECT_EQ(b.material->getColor("_Color"), (Color{1, 0, 0, 1}));
}
