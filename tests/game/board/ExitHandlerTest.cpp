/*
 * Loads a small menu scene of bare panels on the headless driver and checks what one press of the
 * back key does to it. Each test sets which panels are active, sends the key through the fixture,
 * then reads the panels' active flags and the application's quit and passed-back flags. The
 * scene's builder fills the fixture's pointers to the menu and the exit handler, so they are
 * usable only after the scene has loaded.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "game/board/ExitHandler.h"
#include "game/board/Home.h"
#include "game/menu/GFWUIManager.h"

using namespace quartet;
using engine::GameObject;

namespace {

struct BackKey : ::testing::Test {
    engine::Engine e;
    // Declared after the engine because it is built on a reference to it: members are made in this
    // order and destroyed in reverse.
    headless::HeadlessDriver driver{e};
    GFWUIManager* ui = nullptr;
    ExitHandler* exit = nullptr;

    GameObject& panel(const char* name, bool shown) {
        GameObject& o = e.createObject(name);
        o.setActive(shown);
        return o;
    }
    void SetUp() override {
        e.log().setSink({});
        e.log().startCapture();
        e.scenes().registerScene("Menu", [this](engine::Scene&) {
            ui = &e.createObject("UI").addComponent<GFWUIManager>();
            ui->HomePanel = engine::ObjectRef(panel("Home", true));
            ui->ShopPanel = engine::ObjectRef(panel("Shop", false));
            ui->InfoPanel = engine::ObjectRef(panel("Info", false));
            ui->GameOverPanel = engine::ObjectRef(panel("Result", false));
            exit = &e.createObject("Exit").addComponent<ExitHandler>();
            exit->exitPanel = engine::ObjectRef(panel("Exit Prompt", false));
        });
        driver.loadScene("Menu");
        e.application().setPlatform(engine::Platform::Desktop);
    }
    void back() {
        driver.pressBack();
        // Ending on the released frame lets a test call this twice and have the second press count
        // as a new one.
        driver.run(2);  // pressed, then released
    }
};

}  // namespace

TEST_F(BackKey, SidePanelsCloseBothAndThePromptStaysShut) {
    ui->ShopPanel->setActive(true);
    ui->InfoPanel->setActive(true);
    back();
    EXPECT_FALSE(ui->ShopPanel->activeSelf());
    EXPECT_FALSE(ui->InfoPanel->activeSelf());
    EXPECT_FALSE(exit->exitPanel->activeSelf());
    EXPECT_TRUE(ui->HomePanel->activeSelf()) << "the home screen under them stays";
}

TEST_F(BackKey, TheResultPanelClosesOnlyOnceItsButtonsShowed) {
    ui->HomePanel->setActive(false);
    ui->GameOverPanel->setActive(true);
    back();
    EXPECT_TRUE(ui->GameOverPanel->activeSelf());
    EXPECT_FALSE(ui->HomePanel->activeSelf()) << "the key did nothing yet";
    // This flag is the one thing changed between the two presses: with it unset both panels stay
    // as they were, with it set the result panel gives way to home.
    ui->adCompleted = true;
    back();
    EXPECT_FALSE(ui->GameOverPanel->activeSelf());
    EXPECT_TRUE(ui->HomePanel->activeSelf());
}

TEST_F(BackKey, OnTheHomeScreenItAsksWhetherToLeave) {
    back();
    EXPECT_TRUE(exit->exitPanel->activeSelf());
    exit->ExitNo();
    EXPECT_FALSE(exit->exitPanel->activeSelf());
    back();
    exit->ExitYes();
    EXPECT_TRUE(e.application().quitRequested());
}

TEST_F(BackKey, InABrowserABackWithNothingToCloseGoesToTheBrowsersHistoryAndAsksNothing) {
    e.application().setPlatform(engine::Platform::Browser);
    ui->ShopPanel->setActive(true);
    back();
    EXPECT_FALSE(ui->ShopPanel->activeSelf()) << "the game's own back first";
    // Read after each press: false while the shop panel used up the key, true once nothing was
    // left to close.
    EXPECT_FALSE(e.application().takePassedBack());
    back();
    EXPECT_FALSE(exit->exitPanel->activeSelf()) << "a page has no quit to ask about";
    EXPECT_TRUE(e.application().takePassedBack());
    EXPECT_FALSE(e.application().quitRequested());
}

TEST_F(BackKey, DuringARunOrWithoutABackKeyNothingHappens) {
    GameObject& board = e.createObject("Board");
    board.addComponent<Home>();
    back();
    EXPECT_FALSE(exit->exitPanel->activeSelf()) << "a running board keeps the key from the menu";
    EXPECT_FALSE(e.application().quitRequested());
    EXPECT_FALSE(e.application().takePassedBack());
    e.destroy(board);
    // A frame passes after the board is destroyed, so that the second half rests on the platform
    // and not on a board that still holds the key.
    driver.step();
    e.application().setPlatform(engine::Platform::Headless);
    back();
    EXPECT_FALSE(exit->exitPanel->activeSelf()) << "a platform without a back key asks nothing";
    EXPECT_FALSE(e.application().quitRequested());
}
