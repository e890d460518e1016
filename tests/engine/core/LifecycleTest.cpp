/*
 * Drives components through frames by hand and compares the calls they receive, in order, with an
 * expected list. Recorder components write to the fixture's journal, and callsOf picks out the
 * entries of one name. Waking, enabling and disabling happen at once, while start, update and the
 * removal of destroyed objects wait for driver.run, so the place of each run call decides what the
 * journal holds at a given check.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "support/Recorder.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;
using quartet::testing::callsOf;
using quartet::testing::Journal;
using quartet::testing::Recorder;
using Calls = std::vector<std::string>;

namespace {

struct LifecycleTest : ::testing::Test {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    // Built from engine, so it has to be declared after it; it is also destroyed first.
    HeadlessDriver driver{engine};

    void SetUp() override {
        engine.scenes().registerScene("Main", [](Scene&) {});
        driver.loadScene("Main");
    }
};

class Holder : public Component {
public:
    int value = 0;
};

// Reads a child's scene-set field in awake: proves the copy was built before anything woke.
class ReadsChild : public Component {
public:
    // Stays -1 until awake runs, which lets a test tell a component that never woke from one that
    // read a value.
    int seen = -1;
    void awake() override { seen = transform().child(0).gameObject().getComponent<Holder>()->value; }
};

// A singleton that keeps the first instance: a later one finds instance taken and destroys its own
// object from inside awake. The journal pointer has to be set before onEnable follows awake, so
// these components are added inside a BuildScope.
class SelfDestroying : public Component {
public:
    // Static, so it outlives a single test; it must be null again at the end or the next first
    // instance would destroy itself.
    static inline SelfDestroying* instance = nullptr;
    Journal* journal = nullptr;
    void awake() override {
        if (instance) {
            destroy(gameObject());
            return;
        }
        // Ties the static pointer to this component's life: it is set here and goes back to null
        // when this component is destroyed, with no code for that in onDestroy.
        bindInstance(instance);
    }
    void onEnable() override { journal->push_back("onEnable"); }
    void start() override { journal->push_back("start"); }
    void onDestroy() override { journal->push_back("onDestroy"); }
};

// Defines update through its base only, and a fixed step of its own.
class InheritsUpdate : public Recorder {
public:
    using Recorder::Recorder;
    void fixedUpdate() override { note("fixedUpdate"); }
};

}  // namespace

TEST_F(LifecycleTest, UpdateAndFixedUpdateReachClassesThatDefineThemAnywhereAbove) {
    GameObject& o = engine.createObject("a");
    o.addComponent<InheritsUpdate>(journal, "a");
    o.addComponent<Holder>();  // defines neither: the frame skips it
    // A frame as long as one fixed step gives each frame one step. The first frame's step finds
    // the component not yet started and passes it by; the second frame's step runs ahead of that
    // frame's update.
    driver.setFrameSeconds(0.02);
    driver.run(2);
    EXPECT_EQ(callsOf(journal, "a"), (Calls{"awake", "onEnable", "start", "update", "fixedUpdate", "update"}))
        << "fixed steps begin once the component has started";
}

TEST_F(LifecycleTest, ActiveObjectRunsAwakeEnableStartUpdateInOrder) {
    GameObject& o = engine.createObject("a");
    o.addComponent<Recorder>(journal, "a");
    driver.run(2);
    EXPECT_EQ(callsOf(journal, "a"), (Calls{"awake", "onEnable", "start", "update", "update"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesAtFirstActivation) {
    GameObject& o = engine.createObject("a");
    o.setActive(false);
    // Added while the object is inactive, so awake is held back; the frame that follows must leave
    // the journal empty.
    o.addComponent<Recorder>(journal, "a");
    driver.run(1);
    EXPECT_TRUE(journal.empty());
    o.setActive(true);
    EXPECT_EQ(callsOf(journal, "a"), (Calls{"awake", "onEnable"})) << "both run before setActive returns";
    driver.run(1);
    // Going inactive and active again repeats onDisable and onEnable, but awake and start happen
    // once in a component's life.
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(callsOf(journal, "a"), (Calls{"awake", "onEnable", "start", "update", "onDisable", "onEnable"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentIsInactiveInHierarchy) {
    GameObject& parent = engine.createObject("parent");
    GameObject& child = engine.createObject("child", &parent.transform());
    child.addComponent<Recorder>(journal, "child");
    parent.setActive(false);
    // The child's own flag is untouched by its parent. Only the state in the hierarchy changes,
    // and that is enough to send onDisable to its component.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(callsOf(journal, "child"), (Calls{"awake", "onEnable", "onDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateAndStartsWhenEnabled) {
    auto& r = engine.createObject("a").addComponent<Recorder>(journal, "a");
    // The component is already awake and enabled by now, so this sends onDisable at once. The
    // frame after it brings neither start nor update, and start is made up for in the first frame
    // after enabling.
    r.setEnabled(false);
    driver.run(1);
    r.setEnabled(true);
    driver.run(1);
    EXPECT_EQ(callsOf(journal, "a"), (Calls{"awake", "onEnable", "onDisable", "onEnable", "start", "update"}));
}

TEST_F(LifecycleTest, ComponentsThatWaitedHiddenStartInCreationOrderWithNewerOnes) {
    GameObject& hidden = engine.createObject("hidden");
    hidden.setActive(false);
    hidden.addComponent<Recorder>(journal, "older");
    auto& disabled = engine.createObject("b").addComponent<Recorder>(journal, "disabled");
    disabled.setEnabled(false);
    // Creation order is older, disabled, newest, while they become live in exactly the reverse
    // order: newest when it is added, disabled when it is enabled, older when its object is
    // activated. An engine that queued starts by time of activation would fail here.
    driver.run(3);  // both wait: neither is live
    engine.createObject("c").addComponent<Recorder>(journal, "newest");
    disabled.setEnabled(true);
    hidden.setActive(true);
    journal.clear();
    driver.run(1);
    // Entries read "name:call"; this keeps the names of the start entries in the order they were
    // written.
    const auto starts = [&] {
        Calls order;
        for (const std::string& entry : journal)
            if (entry.ends_with(":start")) order.push_back(entry.substr(0, entry.find(':')));
        return order;
    };
    EXPECT_EQ(starts(), (Calls{"older", "disabled", "newest"})) << "the order they were made in, not the order they became live";
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Adder : Component {
        Journal* journal;
        bool added = false;
        void update() override {
            if (added) return;
            // Set before the component is added, so later updates add no second one.
            added = true;
            gameObject().addComponent<Recorder>(*journal, "late");
        }
    };
    // The pointer can be set after addComponent because Adder reads it only in update, and no
    // update runs before driver.run.
    engine.createObject("a").addComponent<Adder>().journal = &journal;
    driver.run(1);
    // Adding to an active object wakes the new component inside the running update, but the
    // frame's starts are already past, so start and the first update come together in the next
    // frame.
    EXPECT_EQ(callsOf(journal, "late"), (Calls{"awake", "onEnable"}));
    driver.run(1);
    EXPECT_EQ(callsOf(journal, "late"), (Calls{"awake", "onEnable", "start", "update"}));
}

TEST_F(LifecycleTest, CopyIsBuiltCompletelyBeforeItWakes) {
    Scene& scene = *engine.scenes().find("Main");
    GameObject& prototype = scene.makePrototype("pair", [](GameObject& root) {
        // Added before the child exists: if awake ran on this line, ReadsChild would look for a
        // child that is not there.
        root.addComponent<ReadsChild>();
        GameObject& child = Engine::current().createObject("child", &root.transform());
        child.addComponent<Holder>().value = 42;
    });
    EXPECT_FALSE(prototype.activeInHierarchy());
    EXPECT_EQ(prototype.getComponent<ReadsChild>()->seen, -1) << "a prototype never wakes";
    GameObject& copy = engine.instantiate(prototype);
    EXPECT_TRUE(copy.activeInHierarchy());
    // The copy carries the 42 that was set on the prototype's child, and child and value were both
    // in place when the copy's awake read them.
    EXPECT_EQ(copy.getComponent<ReadsChild>()->seen, 42);
    EXPECT_EQ(copy.name(), "pair(Clone)");
}

TEST_F(LifecycleTest, DuplicateSingletonDestroyedInAwakeGetsNoFurtherCalls) {
    GameObject& first = engine.createObject("first");
    GameObject& second = engine.createObject("second");
    {
        // Holds back awake for both components until the closing brace. They then wake in order,
        // first before second, so the second finds instance taken.
        Engine::BuildScope build;  // as a scene builder sets fields before anything wakes
        first.addComponent<SelfDestroying>().journal = &journal;
        second.addComponent<SelfDestroying>().journal = &journal;
    }
    ObjectRef secondRef(second);
    driver.run(2);
    // One onEnable and one start, both from the first. The duplicate does not even get onDestroy,
    // since it was never enabled or started.
    EXPECT_EQ(journal, (Calls{"onEnable", "start"}));
    EXPECT_FALSE(secondRef);
    // Removing the duplicate must not clear the pointer, which belongs to the first.
    EXPECT_EQ(SelfDestroying::instance, first.getComponent<SelfDestroying>());
    engine.destroy(first);
    driver.run(1);
    EXPECT_EQ(SelfDestroying::instance, nullptr) << "cleared when that same component is destroyed";
}

TEST_F(LifecycleTest, DestructionTakesEffectAtEndOfFrameAndHandlesReadEmpty) {
    GameObject& parent = engine.createObject("parent");
    GameObject& child = engine.createObject("child", &parent.transform());
    auto& childRecorder = child.addComponent<Recorder>(journal, "child");
    // Handles are taken while everything is alive; after the second frame the raw references point
    // at removed objects and must not be used.
    ObjectRef parentRef(parent), childRef(child);
    ComponentRef<Recorder> recorderRef(childRecorder);
    driver.run(1);
    engine.destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    // destroy marks the whole subtree during the call, children included, though the objects stay
    // until the frame ends.
    EXPECT_TRUE(child.isDestroyed());
    driver.run(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(callsOf(journal, "child"), (Calls{"awake", "onEnable", "start", "update", "onDisable", "onDestroy"}))
        << "a destroyed object gets no update in the frame it was destroyed";
}

TEST_F(LifecycleTest, ChildMovedOutOfDestroyedParentIsDestroyedToo) {
    GameObject& parent = engine.createObject("parent");
    GameObject& child = engine.createObject("child", &parent.transform());
    GameObject& other = engine.createObject("other");
    ObjectRef childRef(child);
    engine.destroy(parent);
    // The child was marked together with its parent, so moving it elsewhere in the same frame does
    // not save it, and its new parent ends up with no child.
    child.transform().setParent(&other.transform());
    driver.run(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(other.transform().childCount(), 0u);
}

TEST_F(LifecycleTest, FocusLossReachesComponentsAsApplicationPause) {
    engine.createObject("a").addComponent<Recorder>(journal, "a");
    // Focus is lost before the first frame, so pause reaches a component that is awake but has not
    // started; start and update still follow while unfocused.
    driver.setFocus(false);
    driver.run(1);
    driver.setFocus(true);
    driver.run(1);
    EXPECT_EQ(callsOf(journal, "a"), (Calls{"awake", "onEnable", "pause", "start", "update", "resume", "update"}));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPositionRotationAndScale) {
    GameObject& parent = engine.createObject("parent");
    parent.transform().setLocalPosition({10, 5, 0});
    parent.transform().setLocalScale({2, 2, 1});
    parent.transform().setLocalRotation(90);
    GameObject& child = engine.createObject("child");
    child.transform().setLocalPosition({1, 2, 3});
    // setParent recomputes the child's local values so that its world position stays (1, 2, 3),
    // its scale 1 and its rotation 0 under a parent that is moved, scaled and turned.
    child.transform().setParent(&parent.transform());
    const Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    EXPECT_NEAR(child.transform().lossyScale().x, 1, 1e-6);
    EXPECT_NEAR(child.transform().rotation(), 0, 1e-6);
    // Local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by (10, 5),
    // which gives (10, 7).
    child.transform().setLocalPosition({1, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 10, 1e-5) << "a child of a rotated, scaled parent";
    EXPECT_NEAR(child.transform().position().y, 7, 1e-5);
}
