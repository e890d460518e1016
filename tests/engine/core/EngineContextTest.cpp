#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

using namespace quartet::engine;

namespace {

constexpr double FRAME = 1.0 / 60;

void openScene(Engine& e) {
    e.scenes().registerScene("Main", [](Scene&) {});
    e.scenes().loadScene("Main");
    // The scene is settled before returning, so callers can create objects in it at once.
    e.settle();
}

// How many cameras, sprite renderers, particle systems, canvases and event systems an engine lists.
using Counts = std::array<std::size_t, 5>;

Counts listed(Engine& e) {
    return {e.cameras().all().size(), e.spriteRenderers().all().size(), e.particleSystems().all().size(), e.canvases().all().size(),
            e.eventSystems().all().size()};
}

// An object with one of every listed kind and a collider, in the current engine.
GameObject& everything(Engine& e, const char* name) {
    // The engine passed in should be the current one when this is called, as it is at each call
    // here.
    GameObject& o = e.createObject(name);
    o.setTag("MainCamera");
    o.addComponent<Camera>();
    o.addComponent<SpriteRenderer>();
    o.addComponent<ParticleSystem>();
    o.addComponent<Canvas>();
    o.addComponent<EventSystem>();
    o.addComponent<BoxCollider2D>();
    return o;
}

// Notes which engine is current whenever its frame calls it, and where its routine resumes.
class Witness : public Component {
public:
    std::vector<const Engine*> updatedIn;
    std::vector<const Engine*> resumedIn;

    void start() override { startRoutine(watch()); }
    void update() override { updatedIn.push_back(&Engine::current()); }

private:
    Routine watch() {
        // The first pass suspends before noting anything, so the routine records one resume fewer
        // than the number of updates: two frames give two updates and one resume.
        for (;;) {
            co_await nextFrame();
            resumedIn.push_back(&Engine::current());
        }
    }
};

}  // namespace

TEST(EngineContext, TwoLiveEnginesNeverSeeEachOthersComponents) {
    Engine a;
    openScene(a);
    GameObject& inA = everything(a, "in a");
    {
        Engine b;
        EXPECT_EQ(&Engine::current(), &b);
        openScene(b);
        EXPECT_EQ(listed(b), (Counts{0, 0, 0, 0, 0}));
        EXPECT_EQ(Camera::main(), nullptr);
        EXPECT_EQ(EventSystem::current(), nullptr);
        EXPECT_TRUE(b.physics().overlapPointAll({0, 0}).empty());

        GameObject& inB = everything(b, "in b");
        GameObject& alsoInB = everything(b, "also in b");
        EXPECT_EQ(listed(a), (Counts{1, 1, 1, 1, 1}));
        EXPECT_EQ(listed(b), (Counts{2, 2, 2, 2, 2}));
        // Both objects carry a camera and an event system, and the ones made first are expected to
        // be returned.
        EXPECT_EQ(Camera::main(), inB.getComponent<Camera>());
        EXPECT_EQ(EventSystem::current(), inB.getComponent<EventSystem>());
        {
            Engine::CurrentScope use(a);
            EXPECT_EQ(Camera::main(), inA.getComponent<Camera>());
            EXPECT_EQ(EventSystem::current(), inA.getComponent<EventSystem>());
        }
        EXPECT_EQ(&Engine::current(), &b);

        // A component leaves the lists of its own engine, whichever engine is current.
        b.destroy(alsoInB);
        // The object is gone from the lists once this frame has run; the counts are read after it
        // for that reason.
        b.runFrame(FRAME);
        EXPECT_EQ(listed(b), (Counts{1, 1, 1, 1, 1}));
        EXPECT_EQ(listed(a), (Counts{1, 1, 1, 1, 1}));
        EXPECT_EQ(b.physics().overlapPointAll({0, 0}).size(), 1u);
    }
    // Engine b ended with the block above, and a is expected to be current again without being
    // told so.
    EXPECT_EQ(&Engine::current(), &a);
    EXPECT_EQ(listed(a), (Counts{1, 1, 1, 1, 1}));
    EXPECT_EQ(Camera::main(), inA.getComponent<Camera>());
    const auto hits = a.physics().overlapPointAll({0, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits.front()->gameObject(), &inA);
}

TEST(EngineContext, AnEnginesFrameRunsWithThatEngineCurrent) {
    Engine a;
    openScene(a);
    Witness& witness = a.createObject("witness").addComponent<Witness>();
    GameObject& drawn = everything(a, "drawn");
    // Made after a, so b is current from here on, and a's frames below must switch to a for their
    // callbacks and back again afterwards.
    Engine b;
    openScene(b);

    a.runFrame(FRAME);
    a.runFrame(FRAME);
    b.runFrame(FRAME);
    EXPECT_EQ(witness.updatedIn, (std::vector<const Engine*>{&a, &a}));
    EXPECT_EQ(witness.resumedIn, (std::vector<const Engine*>{&a}));
    EXPECT_EQ(&Engine::current(), &b);

    // Destruction at the end of a's frame empties a's lists, not b's.
    everything(b, "in b");
    {
        Engine::CurrentScope use(a);
        a.destroy(drawn);
    }
    // The scope has already closed, so b is current when this frame removes the object. The
    // witness stays alive but has no listed component, so a's counts still drop to zero.
    a.runFrame(FRAME);
    EXPECT_EQ(listed(a), (Counts{0, 0, 0, 0, 0}));
    EXPECT_EQ(listed(b), (Counts{1, 1, 1, 1, 1}));
    EXPECT_EQ(&Engine::current(), &b);
}

// What a cache keeps is the engine's: the same within one engine, a fresh one in the next, and
// gone when its engine ends.
TEST(EngineContext, AKeptValueIsOnePerEngineAndEndsWithIt) {
    struct Cache {
        std::shared_ptr<int> held = std::make_shared<int>(0);
    };
    std::weak_ptr<int> firstHeld;
    {
        Engine a;
        Cache& first = a.kept<Cache>();
        *first.held = 7;
        firstHeld = first.held;
        EXPECT_EQ(&a.kept<Cache>(), &first);
        {
            Engine b;
            EXPECT_NE(&b.kept<Cache>(), &first);
            EXPECT_EQ(*b.kept<Cache>().held, 0);
        }
        EXPECT_EQ(*a.kept<Cache>().held, 7);
    }
    EXPECT_TRUE(firstHeld.expired());
}
