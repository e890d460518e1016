/*
 * Builds a small object tree in a headless engine and checks how objects are found by child
 * position and how showing and hiding pass down the tree. The scene builder runs inside loadScene
 * and leaves root behind, so both tests start there and reach the other objects through
 * descendant. The second test hides and destroys parts of the tree, which cannot disturb the first
 * because SetUp builds a new tree for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;

namespace {

struct Marker : Component {};

// root: child 0 "a" (with child "a0"), child 1 "b" (with children "b0", "b1").
struct Tree : ::testing::Test {
    Engine engine;
    HeadlessDriver driver{engine};
    GameObject* root = nullptr;

    void SetUp() override {
        engine.scenes().registerScene("Tree", [this](Scene&) {
            Engine& e = Engine::current();
            root = &e.createObject("root");
            GameObject& a = e.createObject("a", &root->transform());
            e.createObject("a0", &a.transform());
            GameObject& b = e.createObject("b", &root->transform());
            e.createObject("b0", &b.transform());
            e.createObject("b1", &b.transform()).addComponent<Marker>();
        });
        driver.loadScene("Tree");
    }
};

}  // namespace

TEST_F(Tree, APathFindsTheChildAtEachPositionDownAndNothingWhereItLeavesTheTree) {
    struct Case {
        ChildPath path;
        const char* found;  // nullptr: nothing there
    };
    // Positions count from 0: {1, 1} goes from root to b and on to b1, while {0, 1} finds nothing
    // because a has a single child. An empty path gives the starting object itself.
    const std::vector<Case> cases = {
        {{}, "root"}, {{0}, "a"}, {{1, 1}, "b1"}, {{0, 0}, "a0"}, {{2}, nullptr}, {{0, 1}, nullptr}, {{0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        GameObject* found = descendant(root, c.path);
        const std::string name = found ? found->name() : "nothing";
        EXPECT_EQ(name, c.found ? c.found : "nothing") << "path of depth " << c.path.depth();
    }
    EXPECT_EQ(descendant(nullptr, {0}), nullptr) << "below nothing there is nothing";
}

TEST_F(Tree, ShowingFollowsTheHierarchyAndAbsentObjectsAreNeverShown) {
    GameObject& b = *descendant(root, {1});
    Marker* marker = descendant(root, {1, 1})->getComponent<Marker>();
    ComponentRef<Marker> markerRef(marker);
    EXPECT_TRUE(shown(marker));
    setShown(ObjectRef(b), false);
    EXPECT_FALSE(shown(&b));
    EXPECT_FALSE(shown(markerRef)) << "an active object under a hidden parent is not shown";
    EXPECT_TRUE(marker->gameObject().activeSelf());
    setShown(ObjectRef(b), true);
    setShown(marker, false);
    EXPECT_FALSE(marker->gameObject().activeSelf()) << "a component shows and hides its object";

    ObjectRef gone(descendant(root, {0}));
    destroy(*gone);
    // The destroyed object stays reachable until the frame ends, so the step must come before gone
    // is checked.
    driver.step();
    EXPECT_FALSE(shown(gone));
    setShown(gone, true);  // a destroyed target is left alone
    setShown(static_cast<GameObject*>(nullptr), true);
    EXPECT_FALSE(shown(static_cast<const GameObject*>(nullptr)));
    // Of a and b only b is left: the calls on absent targets neither revived a nor touched its
    // sibling.
    EXPECT_EQ(root->transform().childCount(), 1u);
}
