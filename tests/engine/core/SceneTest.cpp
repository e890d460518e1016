/*
 * Loads and unloads scenes in a headless engine and checks which objects come, go and stay. Each
 * scene is registered with a builder that creates its objects, and a load or unload asked for
 * directly takes effect once driver.run has finished the frame. The first test follows a scene
 * added beside another, its removal and a load that replaces what is there; the second follows a
 * prototype from its scene's builder to the unload that removes it.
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

namespace {
class Survivor : public Component {
public:
    // Moves the object out of its scene as soon as it wakes, so that a later single load leaves it
    // alone.
    void awake() override { gameObject().dontDestroyOnLoad(); }
};
}  // namespace

TEST(Scene, AdditiveLoadAndUnloadKeepTheOthersAndSurvivorsOutliveSingleLoads) {
    Journal journal;
    Engine engine;
    HeadlessDriver driver(engine);
    engine.scenes().registerScene("Menu", [&](Scene&) {
        Engine& e = Engine::current();
        e.createObject("menu").addComponent<Recorder>(journal, "menu");
        e.createObject("keeper").addComponent<Survivor>();
    });
    engine.scenes().registerScene("Game", [&](Scene&) {
        Engine::current().createObject("board").addComponent<Recorder>(journal, "board");
    });
    driver.loadScene("Menu");
    // A handle and not a pointer, so the test can tell at the end whether the object lived through
    // the loads.
    ObjectRef keeper(engine.find("keeper"));

    // true adds the scene to those already loaded; without it, as further down, the load replaces
    // them.
    engine.scenes().loadScene("Game", true);
    EXPECT_FALSE(engine.scenes().isLoaded("Game")) << "loads take effect at the end of the frame";
    driver.run(1);
    ASSERT_TRUE(engine.scenes().isLoaded("Game"));
    EXPECT_TRUE(engine.scenes().isLoaded("Menu"));
    EXPECT_EQ(engine.find("board")->scene()->name(), "Game");
    // An added scene does not become the active one.
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Menu");

    engine.scenes().unloadScene("Game");
    driver.run(1);
    EXPECT_FALSE(engine.scenes().isLoaded("Game"));
    EXPECT_EQ(engine.find("board"), nullptr);
    // The load came at the end of one frame, which woke the board. The next frame started and
    // updated it once before the unload, asked for earlier, removed it at that frame's end.
    EXPECT_EQ(callsOf(journal, "board"), (std::vector<std::string>{"awake", "onEnable", "start", "update", "onDisable", "onDestroy"}));
    EXPECT_NE(engine.find("menu"), nullptr);

    engine.scenes().loadScene("Game");
    driver.run(1);
    EXPECT_EQ(engine.find("menu"), nullptr) << "a single load replaces the loaded scenes";
    ASSERT_TRUE(keeper);
    // The keeper now belongs to a persistent scene of its own kind and not to "Menu", which is
    // gone.
    EXPECT_TRUE(keeper->scene()->persistent());
    EXPECT_TRUE(keeper->activeInHierarchy());
}

TEST(Scene, PrototypesLiveOutsideEveryScene) {
    Engine engine;
    HeadlessDriver driver(engine);
    GameObject* prototype = nullptr;
    engine.scenes().registerScene("Game", [&](Scene& scene) {
        // The pointer is carried out of the builder because find and findWithTag do not see
        // inactive objects such as prototypes.
        prototype = &scene.makePrototype("tile", [](GameObject& root) { root.setTag("Tile Single"); });
    });
    driver.loadScene("Game");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->scene(), nullptr);
    EXPECT_EQ(engine.findWithTag("Tile Single"), nullptr) << "prototypes are never active";
    GameObject& copy = engine.instantiate(*prototype);
    EXPECT_EQ(copy.tag(), "Tile Single");
    // The prototype has no scene to pass on, so its copy lands in the loaded one.
    EXPECT_EQ(copy.scene()->name(), "Game");
    ObjectRef prototypeRef(prototype);
    engine.scenes().unloadScene("Game");
    driver.run(1);
    EXPECT_FALSE(prototypeRef) << "a scene's prototypes go with it";
}
