/*
 * Puts box colliders through point queries, rays, world bounds and trigger callbacks in a real
 * engine driven without a display. The fixture loads an empty scene before each test and box()
 * fills it. Queries are asked straight after the objects are placed, while trigger entries are
 * looked for only after driver.run().
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;

namespace {

// Records the names of entering colliders in call order. With disableOther it also changes the
// colliders from inside the callback, while entries are still being reported.
class TriggerCounter : public Component {
public:
    std::vector<std::string> entered;
    bool disableOther = false;
    void onTriggerEnter2D(BoxCollider2D& other) override {
        entered.push_back(other.gameObject().name());
        if (disableOther) other.setEnabled(false);
    }
};

struct PhysicsTest : ::testing::Test {
    // Must stay above the driver, which is built from it and so has to be destroyed first.
    Engine engine;
    HeadlessDriver driver{engine, 0.02};

    void SetUp() override {
        engine.scenes().registerScene("Main", [](Scene&) {});
        driver.loadScene("Main");
    }
    // The size is the full width and height: the default box reaches half a unit to each side of
    // its position.
    BoxCollider2D& box(const char* name, Vec3 position, Vec2 size = {1, 1}) {
        GameObject& o = engine.createObject(name);
        o.transform().setLocalPosition(position);
        auto& c = o.addComponent<BoxCollider2D>();
        c.size = size;
        return c;
    }
};

}  // namespace

TEST_F(PhysicsTest, PointQueriesReturnEveryColliderInCreationOrderAndSkipInactive) {
    box("a", {0, 0, 0}, {2, 2});
    box("b", {0.5f, 0, 0});
    auto& hidden = box("hidden", {0, 0, 0});
    hidden.gameObject().setActive(false);
    auto& disabled = box("disabled", {0, 0, 0});
    disabled.setEnabled(false);
    // "a" spans x -1 to 1 and "b" spans 0 to 1, so x = 0.2 lies in both. The other two cover the
    // point as well and are left out only for being inactive or disabled.
    auto hits = engine.physics().overlapPointAll({0.2f, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->gameObject().name(), "a");
    EXPECT_EQ(hits[1]->gameObject().name(), "b");
    // A zero direction turns the ray into a point test that gives the first collider there, or
    // nothing.
    auto first = engine.physics().raycast({0.2f, 0}, {0, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider->gameObject().name(), "a");
    EXPECT_FALSE(engine.physics().raycast({5, 5}, {0, 0}));
}

TEST_F(PhysicsTest, RayFindsTheNearestColliderAlongIt) {
    // Created first, so creation order alone would give the wrong answer.
    box("far", {0, 10, 0});
    box("near", {0, 4, 0});
    auto hit = engine.physics().raycast({0, 0}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near");
    // The near box is centred at y = 4 with half height 0.5, so the ray meets it at 3.5. The limit
    // of 3 below ends short of that.
    EXPECT_NEAR(hit->distance, 3.5f, 1e-5);
    EXPECT_FALSE(engine.physics().raycast({0, 0}, {0, 1}, 3.0f));
}

TEST_F(PhysicsTest, ColliderFollowsOffsetAndParentScale) {
    GameObject& parent = engine.createObject("parent");
    parent.transform().setLocalScale({1, 3, 1});
    GameObject& child = engine.createObject("child", &parent.transform());
    auto& c = child.addComponent<BoxCollider2D>();
    c.offset = {0, 1};
    const Bounds b = c.worldBounds();
    // The parent's scale of 3 applies to the offset as well as to the size: 1 * 3 = 3 for the
    // centre, 0.5 * 3 = 1.5 for the half height.
    EXPECT_NEAR(b.center.y, 3, 1e-5);
    EXPECT_NEAR(b.extents.y, 1.5f, 1e-5);
}

TEST_F(PhysicsTest, TriggerEntryIsRaisedOncePerEntry) {
    auto& trigger = box("trigger", {0, 0, 0}, {4, 1});
    trigger.isTrigger = true;
    auto& counter = trigger.gameObject().addComponent<TriggerCounter>();
    auto& tile = box("tile", {0, 5, 0});
    driver.run(2);
    EXPECT_TRUE(counter.entered.empty());
    tile.transform().setLocalPosition({0, 0.5f, 0});
    driver.run(5);
    EXPECT_EQ(counter.entered, (std::vector<std::string>{"tile"})) << "not again while the overlap lasts";
    tile.transform().setLocalPosition({0, 5, 0});
    // Lets the physics see the tile outside before it returns.
    driver.run(1);
    tile.transform().setLocalPosition({0, 0, 0});
    driver.run(1);
    EXPECT_EQ(counter.entered.size(), 2u) << "leaving and coming back is a new entry";
}

TEST_F(PhysicsTest, TriggerCallbackMayDisableCollidersAndNoStepsRunAtTimeScaleZero) {
    auto& trigger = box("trigger", {0, 0, 0}, {4, 1});
    trigger.isTrigger = true;
    auto& counter = trigger.gameObject().addComponent<TriggerCounter>();
    counter.disableOther = true;
    box("a", {-1, 0, 0});
    box("b", {1, 0, 0});
    // Both boxes already overlap the trigger, which spans x -2 to 2, so only the stopped time
    // holds their entries back.
    engine.time().setTimeScale(0);
    driver.run(3);
    EXPECT_TRUE(counter.entered.empty());
    engine.time().setTimeScale(1);
    driver.run(1);
    // Disabling "a" in its own callback must not lose the entry of "b" in the same run.
    EXPECT_EQ(counter.entered, (std::vector<std::string>{"a", "b"}));
}
