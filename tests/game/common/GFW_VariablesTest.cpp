/*
 * Builds variable holders in engine scenes and checks which one is kept and how its fields steer
 * the engine's log. The first test loads two scenes in turn, each with its own holder, and expects
 * the earlier one to win. The second writes lines through the log to see the key masked and then
 * the writing switched off.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "game/common/GFW_Variables.h"

using namespace quartet;

namespace {

GFW_Variables& addVariables(const char* name, bool printLog, std::string authKey = {}) {
    engine::Engine::BuildScope build;  // scene-set fields before awake, as a builder does
    auto& v = engine::Engine::current().createObject(name).addComponent<GFW_Variables>();
    v.PRINT_DEBUG_LOG = printLog;
    v.AUTH_KEY = std::move(authKey);
    return v;
}

// An engine with one empty scene loaded, so new objects are active.
struct SceneEngine : engine::Engine {
    SceneEngine() {
        scenes().registerScene("Main", [](engine::Scene&) {});
        scenes().loadScene("Main");
        settle();
    }
};

}  // namespace

TEST(GFW_Variables, FirstOneStaysAcrossLoadsAndDuplicatesDestroyThemselves) {
    engine::Engine e;
    headless::HeadlessDriver driver(e);
    e.scenes().registerScene("Menu", [](engine::Scene&) { addVariables("Variables", true); });
    e.scenes().registerScene("Game", [](engine::Scene&) { addVariables("Board variables", false); });
    driver.loadScene("Menu");
    GFW_Variables* first = GFW_Variables::instance;
    ASSERT_NE(first, nullptr);
    e.scenes().loadScene("Game");
    // The load is only requested above, so frames must run before the second scene's duplicate
    // exists and has removed itself.
    driver.run(2);
    EXPECT_EQ(GFW_Variables::instance, first) << "survives a single load of another scene";
    EXPECT_EQ(e.find("Board variables"), nullptr) << "the duplicate destroyed its own object";
    EXPECT_TRUE(e.log().enabled()) << "the duplicate did not switch the log";
}

TEST(GFW_Variables, LogSwitchAndSecretRedaction) {
    SceneEngine e;
    e.log().startCapture();
    e.log().setSink({});
    addVariables("Variables", true, "abcdefghij0123456789abcdefghij0123456789");
    e.log().write("GET https://db.example/.json?auth=abcdefghij0123456789abcdefghij0123456789");
    EXPECT_TRUE(e.log().contains("auth=[redacted]"));
    // The key is this run of 20 characters twice over, so masking just one half of it would still
    // fail here.
    EXPECT_FALSE(e.log().contains("abcdefghij0123456789"));
    // The first holder has to go before the next is added, or "Quiet" would be a duplicate and
    // leave the log on.
    e.destroy(*e.find("Variables"));
    e.runFrame(1.0 / 60);
    EXPECT_EQ(GFW_Variables::instance, nullptr);
    addVariables("Quiet", false);
    e.log().write("not written");
    EXPECT_FALSE(e.log().contains("not written"));
}
