/*
 * Drives the waiting overlay, the toast and the turning images in a small scene built by hand,
 * with a headless driver that moves the clock frame by frame. SetUp registers the scene's builder
 * and then loads it; the builder stores the objects in the fixture, so its pointers are set before
 * a test body uses them. The tests call Loading or set component fields, run some frames and read
 * what is shown. Frames count at 60 a second, so 30 frames are half a second.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/menu/Loading.h"
#include "game/menu/LoadingCircle.h"
#include "game/menu/UIRotation.h"

using namespace quartet;

namespace {

struct LoadingTest : ::testing::Test {
    engine::Engine e;
    headless::HeadlessDriver driver{e};
    Loading* loading = nullptr;
    engine::GameObject* spinner = nullptr;

    void SetUp() override {
        e.scenes().registerScene("Menu", [this](engine::Scene&) {
            engine::Engine& engine = engine::Engine::current();
            loading = &engine.createObject("Loading").addComponent<Loading>();
            engine::GameObject& panel = engine.createObject("Overlay");
            panel.setActive(false);
            loading->loadingPanel = engine::ObjectRef(panel);
            engine::GameObject& toast = engine.createObject("Toast");
            // The text must stay the toast's first child, because the tests read it back through
            // child(0).
            engine.createObject("Toast Text", &toast.transform()).addComponent<engine::Text>();
            toast.setActive(false);
            loading->popup = engine::ObjectRef(toast);
            spinner = &engine.createObject("Spinner");
        });
        driver.loadScene("Menu");
    }
    bool overlayShown() const { return loading->loadingPanel->activeSelf(); }
    bool toastShown() const { return loading->popup->activeSelf(); }
};

}  // namespace

TEST_F(LoadingTest, OverlayFollowsTheCountOfWaits) {
    // The count goes 1, 2, 1 and then 0, so one wait is still open at the first check.
    loading->Load(1);
    loading->Load(1);
    loading->Load(-1);
    EXPECT_TRUE(overlayShown());
    loading->Load(-1);
    EXPECT_FALSE(overlayShown());
}

TEST_F(LoadingTest, TheFirstToastsTimerHidesALaterText) {
    loading->Pop(0, "first");
    driver.run(30);
    loading->Pop(0, "second");
    EXPECT_EQ(loading->popup->transform().child(0).gameObject().getComponent<engine::Text>()->text, "second");
    // Here 30 + 29 = 59 frames have passed since the first text; the next frame completes its
    // second.
    driver.run(29);
    EXPECT_TRUE(toastShown());
    driver.run(1);
    EXPECT_FALSE(toastShown()) << "hidden 1.0 s after the first, half a second after the second";
}

TEST_F(LoadingTest, ANoticeStandsLongEnoughToReadAndALaterOneStandsItsOwnTime) {
    const int noticeFrames = static_cast<int>(Loading::NOTICE_SECONDS * 60);
    loading->Notify("first");
    driver.run(noticeFrames / 2);
    loading->Notify("second");
    EXPECT_EQ(loading->popup->transform().child(0).gameObject().getComponent<engine::Text>()->text, "second");
    // With the half already run this passes the first notice's full time, so a timer left over
    // from it would have hidden the toast.
    driver.run(noticeFrames - 1);
    EXPECT_TRUE(toastShown()) << "the first notice's time does not cut the second one short";
    driver.run(1);
    EXPECT_FALSE(toastShown());
}

TEST_F(LoadingTest, SpinnersTurnAtTheirSpeedAndDirection) {
    auto& circle = spinner->addComponent<LoadingCircle>();
    circle.speed = 90;
    driver.run(60);
    EXPECT_NEAR(spinner->transform().localRotation(), 90, 1e-2);
    circle.setEnabled(false);
    auto& rotation = spinner->addComponent<UIRotation>();
    rotation.rotationSpeed = 45;
    rotation.rotationDirection = -1;
    driver.run(60);
    EXPECT_NEAR(spinner->transform().rotation(), 90, 1e-2) << "switched off, it holds its angle";
    rotation.canRotate = true;
    driver.run(60);
    // One second at 45 times direction -1 gives -45 counted from zero; turning on from the held 90
    // would give 45.
    EXPECT_NEAR(spinner->transform().rotation(), -45, 1e-2);
}
