#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/GFWUIManager.h"
#include "game/scenes/ResultPanel.h"

using namespace quartet;
using engine::GameObject;

namespace {

struct ResultScreen : ::testing::Test {
    engine::Engine e;
    headless::HeadlessDriver driver{e};
    GFWGameOverHandler* handler = nullptr;

    void SetUp() override {
        e.scenes().registerScene("Menu", [this](engine::Scene&) {
            engine::Engine& engine = engine::Engine::current();
            engine.createObject("UI").addComponent<GFWUIManager>().songName = "Ode";
            engine.createObject("Wallet").addComponent<CurrencyManager>();
            GameObject& canvas = engine.createObject("Canvas");
            canvas.addComponent<engine::RectTransform>();
            canvas.addComponent<engine::Canvas>();
            handler = &ResultPanel::build(canvas.transform());
        });
        driver.loadScene("Menu");
        driver.step();
    }
    GameObject& at(std::initializer_list<std::size_t> path) {
        engine::Transform* t = &handler->transform();
        for (std::size_t i : path) t = &t->child(i);
        return t->gameObject();
    }
    bool shown(std::initializer_list<std::size_t> path) { return at(path).activeSelf(); }
    std::string text(std::initializer_list<std::size_t> path) { return at(path).getComponent<engine::Text>()->text; }
    void open(bool completed, int score, int stars, int gems) {
        CurrencyManager::instance->initialGems = 170;
        handler->score = score;
        handler->starCount = stars;
        handler->gemsToEarn = gems;
        handler->gameObject().setActive(true);
        handler->startRoutine(handler->FillArea());
        handler->HandleSequence(completed);
    }
    void runUntil(double t) { driver.runFor(t - driver.engine().time().time() + start_); }
    double start_ = 0;
};

}  // namespace

TEST_F(ResultScreen, ACompletedThreeStarRunFollowsItsTimeline) {
    start_ = e.time().time();
    open(true, 5000, 3, 20);
    EXPECT_TRUE(shown({0, 2})) << "the badge group shows at once";
    runUntil(0.25);
    EXPECT_FALSE(shown({0, 2, 2}));
    runUntil(0.35);
    EXPECT_TRUE(shown({0, 2, 2}));
    EXPECT_EQ(text({0, 3, 0}), "O") << "the name starts typing at 0.3 s";
    runUntil(0.45);
    EXPECT_TRUE(shown({4, 2}) && shown({4, 4}));
    runUntil(1.45);
    EXPECT_TRUE(shown({7}));
    EXPECT_FALSE(shown({7, 0, 0, 3}));
    runUntil(1.85);
    EXPECT_TRUE(shown({1}));
    EXPECT_EQ(text({2, 0}), "0") << "three stars delay the score";
    runUntil(2.45);
    EXPECT_TRUE(shown({7, 0, 0, 3}));
    runUntil(4.4);
    EXPECT_FALSE(shown({5}));
    runUntil(4.55);
    EXPECT_TRUE(shown({5})) << "no interstitial: the buttons at 4.5 s";
    EXPECT_TRUE(GFWUIManager::instance->adCompleted);
    runUntil(8);
    EXPECT_EQ(text({2, 0}), "5000");
    EXPECT_EQ(text({6, 0}), "170") << "the balance counted up to the new one";
    EXPECT_EQ(text({0, 3, 0}), "Ode");
    EXPECT_TRUE(shown({1, 0})) << "a first positive score is a new high score";
    EXPECT_EQ(e.settings().getInt("OdeHighScore"), 5000);
}

TEST_F(ResultScreen, AFailedRunShowsTheUnchangedBalanceAndNoGemCount) {
    start_ = e.time().time();
    e.settings().setInt("OdeHighScore", 300);
    open(false, 300, 1, 20);
    EXPECT_TRUE(shown({0, 2, 0}));
    runUntil(6);
    EXPECT_FALSE(shown({7}));
    EXPECT_EQ(text({6, 0}), "170");
    EXPECT_EQ(text({2, 0}), "300");
    EXPECT_FALSE(shown({1, 0})) << "equal to the stored best is no new high score";
}

TEST_F(ResultScreen, HidingThePanelStopsTheCountUpBeforeAnyHighScore) {
    start_ = e.time().time();
    open(false, 900, 0, 0);
    EXPECT_FALSE(shown({0, 2, 0}) || shown({0, 2, 1}) || shown({0, 2, 2})) << "no stars, no badge";
    runUntil(1.2);
    handler->gameObject().setActive(false);
    driver.runFor(5);
    EXPECT_FALSE(e.settings().hasKey("OdeHighScore"));
}
