/*
 * Checks that getComponent finds a component by its own class or a base of it, picks the first
 * added when several fit, and keeps its remembered answers right while components come and go. The
 * fixture opens an empty scene for the objects to live in. Destroying takes effect by the end of
 * the next frame, hence frame() before those checks.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace quartet::engine;

namespace {

struct Shape : Component {};
struct Square : Shape {};
struct Tile : Square {};
struct Label : Component {};
// A second base beside Component: the component is still found through each of its classes.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
// Shape comes first and Tagged second, so the two bases lie at different addresses within one
// object, and a pointer to one cannot simply be read as the other.
struct TaggedShape : Shape, Tagged {};

struct ComponentLookup : ::testing::Test {
    Engine e;
    void SetUp() override {
        e.scenes().registerScene("Main", [](Scene&) {});
        e.scenes().loadScene("Main");
        e.settle();
    }
    void frame() { e.runFrame(1.0 / 60); }
};

}  // namespace

TEST_F(ComponentLookup, FindsAComponentByItsOwnClassOrAnyItDerivesFrom) {
    GameObject& o = e.createObject("o");
    Label& label = o.addComponent<Label>();
    Tile& tile = o.addComponent<Tile>();
    EXPECT_EQ(o.getComponent<Label>(), &label);
    EXPECT_EQ(o.getComponent<Tile>(), &tile);
    EXPECT_EQ(o.getComponent<Square>(), &tile);
    EXPECT_EQ(o.getComponent<Shape>(), &tile);
    EXPECT_EQ(o.getComponent<Component>(), &label) << "the first in the order added";
    // Asked again, the remembered answers stay the same.
    EXPECT_EQ(o.getComponent<Shape>(), &tile);
    EXPECT_EQ(tile.as<Label>(), nullptr);

    // Holds a Square alone, so an answer remembered for the object above, where a Tile was found,
    // must not be given here.
    GameObject& other = e.createObject("other");
    Square& square = other.addComponent<Square>();
    EXPECT_EQ(other.getComponent<Tile>(), nullptr) << "a base is not its derived class";
    EXPECT_EQ(other.getComponent<Shape>(), &square);
    EXPECT_EQ(other.getComponent<Label>(), nullptr);

    GameObject& tagged = e.createObject("tagged");
    TaggedShape& both = tagged.addComponent<TaggedShape>();
    EXPECT_EQ(tagged.getComponent<Shape>(), &both);
    // Reads a field of the second base, which gives 7 only if the pointer returned has the right
    // address.
    EXPECT_EQ(tagged.getComponent<TaggedShape>()->tag, 7);
}

TEST_F(ComponentLookup, AnAddedComponentIsFoundAndADestroyedOneIsNotAfterItsFrame) {
    GameObject& o = e.createObject("o");
    // Asking before anything is added makes the lookup come up empty once; the Square added next
    // must be found despite that.
    EXPECT_EQ(o.getComponent<Shape>(), nullptr);
    Square& square = o.addComponent<Square>();
    EXPECT_EQ(o.getComponent<Shape>(), &square) << "found at once";
    Label& label = o.addComponent<Label>();
    e.destroy(square);
    frame();
    EXPECT_EQ(o.getComponent<Shape>(), nullptr);
    EXPECT_EQ(o.getComponent<Square>(), nullptr);
    EXPECT_EQ(o.getComponent<Label>(), &label);
    // The same after a removal: Shape has just been looked up in vain, and a new Tile must now
    // answer for it.
    Tile& tile = o.addComponent<Tile>();
    EXPECT_EQ(o.getComponent<Shape>(), &tile);
    EXPECT_EQ(o.getComponent<Component>(), &label);
}
