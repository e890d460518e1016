/*
 * Checks 2D box colliders through point and ray queries and through trigger entries. Queries are
 * asked directly and must reflect the transforms as they stand, without a frame in between.
 * Trigger entries are looked at after the driver has run, since they are raised by physics steps;
 * a TriggerCounter on the trigger's object collects them. The fixture gives each test its own
 * engine with an empty scene, and box() adds colliders to it, where the order of the calls matters
 * because results are expected in creation order.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;

namespace {

// Keeps one name per callback in the order they come, so a collider that enters twice is listed
// twice.
class TriggerCounter : public Component {
public:
    std::vector<std::string> entered;
    bool disableOther = false;
    void onTriggerEnter2D(BoxCollider2D& other) override {
        entered.push_back(other.gameObject().name());
        // Changes the set of active colliders while the step is still raising entries.
        if (disableOther) other.setEnabled(false);
    }
};

struct PhysicsTest : ::testing::Test {
    Engine engine;
    HeadlessDriver driver{engine, 0.02};

    void SetUp() override {
        engine.scenes().registerScene("Main", [](Scene&) {});
        driver.loadScene("Main");
    }
    // The box is centred on the position, so the default size reaches half a unit to each side.
    BoxCollider2D& box(const char* name, Vec3 position, Vec2 size = {1, 1}) {
        GameObject& o = engine.createObject(name);
        o.transform().setLocalPosition(position);
        auto& c = o.addComponent<BoxCollider2D>();
        c.setSize(size);
        return c;
    }
};

}  // namespace

// At x = 0.2 the point lies in a (-1 to 1) and in b (0 to 1). The other two boxes cover it as
// well, but one has an inactive object and the other is a disabled component.
TEST_F(PhysicsTest, PointQueriesReturnEveryColliderInCreationOrderAndSkipInactive) {
    box("a", {0, 0, 0}, {2, 2});
    box("b", {0.5f, 0, 0});
    auto& hidden = box("hidden", {0, 0, 0});
    hidden.gameObject().setActive(false);
    auto& disabled = box("disabled", {0, 0, 0});
    disabled.setEnabled(false);
    auto hits = engine.physics().overlapPointAll({0.2f, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->gameObject().name(), "a");
    EXPECT_EQ(hits[1]->gameObject().name(), "b");
    // A ray without direction acts as a point query and yields the first collider created there.
    auto first = engine.physics().raycast({0.2f, 0}, {0, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider->gameObject().name(), "a");
    EXPECT_FALSE(engine.physics().raycast({5, 5}, {0, 0}));
}

// The near box spans y 3.5 to 4.5, so the ray enters it at 3.5 and a limit of 3 ends short of it.
// The far box is created first, so creation order alone would give the wrong one.
TEST_F(PhysicsTest, RayFindsTheNearestColliderAlongIt) {
    box("far", {0, 10, 0});
    box("near", {0, 4, 0});
    auto hit = engine.physics().raycast({0, 0}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near");
    EXPECT_NEAR(hit->distance, 3.5f, 1e-5);
    EXPECT_FALSE(engine.physics().raycast({0, 0}, {0, 1}, 3.0f));
}

// Offset and size both lie in the object's space, so the parent's scale of 3 applies to each: the
// centre goes to 1 * 3 = 3 and the half height to 0.5 * 3 = 1.5.
TEST_F(PhysicsTest, ColliderFollowsOffsetAndParentScale) {
    GameObject& parent = engine.createObject("parent");
    parent.transform().setLocalScale({1, 3, 1});
    GameObject& child = engine.createObject("child", &parent.transform());
    auto& c = child.addComponent<BoxCollider2D>();
    c.setOffset({0, 1});
    const Bounds b = c.worldBounds();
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
    // The tile now spans y 0 to 1 and the trigger -0.5 to 0.5, so they overlap during all five
    // frames.
    tile.transform().setLocalPosition({0, 0.5f, 0});
    driver.run(5);
    EXPECT_EQ(counter.entered, (std::vector<std::string>{"tile"})) << "not again while the overlap lasts";
    tile.transform().setLocalPosition({0, 5, 0});
    // This frame apart is needed: physics has to see the tile outside before its return can count
    // as a new entry.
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
    // Both boxes already overlap the trigger, so only the stopped time holds their entries back.
    engine.time().setTimeScale(0);
    driver.run(3);
    EXPECT_TRUE(counter.entered.empty());
    engine.time().setTimeScale(1);
    driver.run(1);
    // Disabling a inside its own callback must not lose b, whose entry belongs to the same run.
    EXPECT_EQ(counter.entered, (std::vector<std::string>{"a", "b"}));
}

TEST_F(PhysicsTest, PointQueriesSeeEveryChangeAtOnce) {
    GameObject& holder = engine.createObject("holder");
    GameObject& child = engine.createObject("child", &holder.transform());
    auto& c = child.addComponent<BoxCollider2D>();
    auto names = [&](Vec2 p) {
        std::vector<std::string> found;
        for (BoxCollider2D* hit : engine.physics().overlapPointAll(p)) found.push_back(hit->gameObject().name());
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names({0, 0}), Names{"child"});
    child.transform().setLocalPosition({0, 30, 0});
    EXPECT_EQ(names({0, 0}), Names{}) << "moved away";
    EXPECT_EQ(names({0, 30}), Names{"child"}) << "found where it went, before any frame";
    // Parent and child add up: -30 + 30 = 0.
    holder.transform().setLocalPosition({0, -30, 0});
    EXPECT_EQ(names({0, 0}), Names{"child"}) << "its parent moved it back";
    holder.transform().setLocalScale({1, 10, 1});
    // The child's centre is at -30 + 30 * 10 = 270 and its box is 10 high, so it ends at 275 and
    // holds 274. Had only the position been scaled, it would end at 270.5.
    EXPECT_EQ(names({0, -30 + 300 + 4}), Names{"child"}) << "scaled by its parent";
    holder.transform().setLocalScale({1, 1, 1});
    // With the scale back at 1 the centre is 0 again, and the box spans -100 to 100.
    c.setSize({1, 200});
    EXPECT_EQ(names({0, 90}), Names{"child"}) << "grown";
    c.setOffset({0, -300});
    EXPECT_EQ(names({0, -300}), Names{"child"}) << "its box moved within its object";
    c.setOffset({0, 0});
    c.setSize({1, 1});
    // Leaving the parent keeps the world position, so the child stays at 0 rather than jumping to
    // its former local 30.
    child.transform().setParent(nullptr);
    EXPECT_EQ(names({0, 0}), Names{"child"}) << "re-parented where it stood";
    holder.transform().setLocalPosition({0, 500, 0});
    EXPECT_EQ(names({0, 0}), Names{"child"}) << "its old parent no longer moves it";
}

// The boxes range from one unit high to infinitely high, and the last is created elsewhere and
// then moved in. However many rows a box covers, it must be found once and in the order of
// creation.
TEST_F(PhysicsTest, PointQueriesKeepCreationOrderAcrossRowsAndHugeBoxes) {
    box("low", {0, 0, 0}, {1, 1});
    box("tall", {0, 50, 0}, {1, 1000});
    box("endless", {0, 0, 0}, {1, std::numeric_limits<float>::infinity()});
    box("spanning", {0, 1, 0}, {1, 3 * Physics2D::ROW_HEIGHT});
    auto& late = box("late", {0, 100, 0});
    late.transform().setLocalPosition({0, 0.2f, 0});
    std::vector<std::string> found;
    for (BoxCollider2D* hit : engine.physics().overlapPointAll({0, 0.2f})) found.push_back(hit->gameObject().name());
    EXPECT_EQ(found, (std::vector<std::string>{"low", "tall", "endless", "spanning", "late"}));
    // NaN compares false with every bound, so no box can contain it, not even the endless one.
    EXPECT_TRUE(engine.physics().overlapPointAll({0, std::numeric_limits<float>::quiet_NaN()}).empty());
    auto first = engine.physics().raycast({0, 0.2f}, {0, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider->gameObject().name(), "low");
}

TEST_F(PhysicsTest, TriggerFindsAColliderMovedIntoItWithinItsStep) {
    auto& trigger = box("trigger", {0, 0, 0}, {4, 1});
    trigger.isTrigger = true;
    auto& counter = trigger.gameObject().addComponent<TriggerCounter>();
    box("far", {0, 500, 0});
    auto& tile = box("tile", {0, 40, 0});
    driver.run(2);
    EXPECT_TRUE(counter.entered.empty());
    trigger.transform().setLocalPosition({0, 40, 0});
    driver.run(1);
    EXPECT_EQ(counter.entered, (std::vector<std::string>{"tile"})) << "the trigger moved onto it";
    trigger.transform().setLocalPosition({0, 500, 0});
    driver.run(1);
    EXPECT_EQ(counter.entered, (std::vector<std::string>{"tile", "far"})) << "moved on to the next";
    // Centred on 40, the tile now spans -960 to 1040 and reaches the trigger at 500. It had left
    // when the trigger moved away, so this is a new entry, while the far box stays inside and is
    // not reported again.
    tile.setSize({1, 2000});
    driver.run(1);
    EXPECT_EQ(counter.entered, (std::vector<std::string>{"tile", "far", "tile"})) << "met again, grown up to it";
}
