/*
 * Exercises an object pool that hands out inactive copies of a prototype and reuses a copy once it
 * is inactive again. Loading the scene in SetUp runs a builder that makes two prototypes and the
 * pool, and stores the pointers the tests work with. The tests then activate, deactivate or
 * destroy copies between requests and look at which object comes back, how it is numbered and what
 * its bucket holds.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "game/board/ObjectPool.h"

using namespace quartet;
using engine::GameObject;
using engine::ObjectRef;

namespace {

struct ObjectPoolTest : ::testing::Test {
    engine::Engine e;
    // Declared after the engine because it is built from it, and members are initialised in
    // declaration order.
    headless::HeadlessDriver driver{e};
    GameObject* tile = nullptr;
    GameObject* gem = nullptr;
    ObjectPool* pool = nullptr;

    void SetUp() override {
        e.scenes().registerScene("Game", [this](engine::Scene& scene) {
            tile = &scene.makePrototype("Tile", [](GameObject& o) { o.setTag("Tile Single"); });
            gem = &scene.makePrototype("Gem", [](GameObject& o) { o.setTag("gem"); });
            pool = &engine::Engine::current().createObject("Pool").addComponent<ObjectPool>();
        });
        driver.loadScene("Game");
    }
};

}  // namespace

TEST_F(ObjectPoolTest, FirstRequestMakesABucketAndAnInactiveNumberedChild) {
    ASSERT_EQ(ObjectPool::instance, pool);
    GameObject& first = pool->GetPooledObjects(*tile);
    EXPECT_FALSE(first.activeSelf()) << "the pool never activates anything";
    EXPECT_EQ(first.name(), "Tile(Clone) 1");
    EXPECT_EQ(first.transform().parent(), &pool->transform());
    EXPECT_EQ(first.tag(), "Tile Single");
    first.setActive(true);
    GameObject& second = pool->GetPooledObjects(*tile);
    EXPECT_NE(&second, &first) << "an instance in use is not handed out again";
    EXPECT_EQ(second.name(), "Tile(Clone) 2");
    ASSERT_EQ(pool->pooledObjects.size(), 1u);
    EXPECT_EQ(pool->pooledObjects[0].objects.size(), 2u);
    // The counter holds the next number to use, not the number made: copies 1 and 2 exist, so it
    // stands at 3.
    EXPECT_EQ(pool->totalGenerated, 3);
}

TEST_F(ObjectPoolTest, DeactivatedInstanceIsReusedAndBucketsFollowThePrototype) {
    GameObject& a = pool->GetPooledObjects(*tile);
    a.setActive(true);
    GameObject& g = pool->GetPooledObjects(*gem);
    EXPECT_EQ(g.tag(), "gem");
    EXPECT_EQ(pool->pooledObjects.size(), 2u);
    a.setActive(false);
    // Comparing addresses proves that the same object came back, not an equal new copy.
    EXPECT_EQ(&pool->GetPooledObjects(*tile), &a);
}

TEST_F(ObjectPoolTest, DestroyedEntriesAreDroppedAndTheFreeOneAfterThemIsFound) {
    GameObject& a = pool->GetPooledObjects(*tile);
    a.setActive(true);
    GameObject& b = pool->GetPooledObjects(*tile);
    engine::destroy(a);
    // No frame has run since the destroy call. The free copy is b, which was never activated.
    EXPECT_EQ(&pool->GetPooledObjects(*tile), &b) << "an object being destroyed is never handed out";
    driver.run(1);
    EXPECT_EQ(&pool->GetPooledObjects(*tile), &b);
    EXPECT_EQ(pool->pooledObjects[0].objects.size(), 1u);
}

TEST_F(ObjectPoolTest, ClearPoolDestroysEverythingAndTheCounterRunsOn) {
    // These are ObjectRefs because the objects get destroyed, and a ref can still be tested
    // afterwards.
    ObjectRef a(pool->GetPooledObjects(*tile));
    ObjectRef g(pool->GetPooledObjects(*gem));
    engine::destroy(*a);  // already gone by the time the pool is cleared
    driver.run(1);
    pool->ClearPool();
    EXPECT_TRUE(pool->pooledObjects.empty());
    driver.run(1);
    EXPECT_FALSE(g);
    GameObject& fresh = pool->GetPooledObjects(*tile);
    // One counter serves both prototypes: the tile took 1 and the gem 2, and clearing does not
    // reset it.
    EXPECT_EQ(fresh.name(), "Tile(Clone) 3");
    EXPECT_EQ(pool->pooledObjects.size(), 1u);
}
