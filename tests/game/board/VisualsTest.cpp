/*
 * Checks four board components by what they do to a scene: choosing one set of level objects,
 * fitting the camera to the screen, weighting the canvas scale by screen shape, and hiding an
 * effect after a delay. Each scene is built by loadBoard, which sets the screen size before the
 * builder runs. Tests then read the result straight after loading or after running a number of
 * frames, which last 1/60 s each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/board/AutoCanvasScaler.h"
#include "game/board/LevelManager.h"
#include "game/board/MatchCameraToFit.h"
#include "game/board/SelfDestroy.h"

using namespace quartet;
using engine::GameObject;

namespace {

// Loads a scene "Game" made by the builder on a screen of the given pixels.
void loadBoard(headless::HeadlessDriver& driver, int width, int height, std::function<void(engine::Scene&)> builder) {
    // The size must be set before loading, because components may read it while the scene comes
    // up.
    driver.engine().screen().setSize(width, height);
    driver.engine().scenes().registerScene("Game", std::move(builder));
    driver.loadScene("Game");
}

}  // namespace

TEST(LevelManager, OnlyTheChosenSetStaysActive) {
    struct Case {
        int currIndex;
        int shown;  // -1: no set
    };
    // There are three sets, so indexes 3 and -1 lie just outside the valid range 0 to 2. Each case
    // gets its own engine, and with it a new manager.
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{3, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(::testing::Message() << "currIndex " << c.currIndex);
        engine::Engine e;
        e.log().setSink({});
        // Capture starts before the scene loads because the message about a missing set is looked
        // for right after loading.
        e.log().startCapture();
        headless::HeadlessDriver driver(e);
        std::vector<std::vector<GameObject*>> sets(3);
        LevelManager* manager = nullptr;
        loadBoard(driver, 1080, 1920, [&](engine::Scene&) {
            manager = &e.createObject("Level").addComponent<LevelManager>();
            // The index and the sets are filled in after addComponent returns, so the manager has
            // to make its choice later than its own creation.
            manager->currIndex = c.currIndex;
            for (int s = 0; s < 3; ++s) {
                LevelManagerData data;
                for (int k = 0; k < 2; ++k) {
                    GameObject& o = e.createObject("set object");
                    o.setActive(k == 0);  // each set starts half shown, half hidden
                    sets[static_cast<std::size_t>(s)].push_back(&o);
                    data.levelObjects.emplace_back(o);
                }
                manager->levelManagerDataList.push_back(data);
            }
        });
        ASSERT_EQ(LevelManager::instance, manager);
        const bool valid = c.shown >= 0;
        // No frame has run yet, so the chosen set must already be copied by the time loading ends.
        // With an invalid index the copy stays empty.
        ASSERT_EQ(manager->levelManagerData.levelObjects.size(), valid ? 2u : 0u);
        if (valid) EXPECT_EQ(manager->levelManagerData.levelObjects[0].get(), sets[static_cast<std::size_t>(c.shown)][0]);
        else EXPECT_TRUE(e.log().contains("does not exist"));
        driver.run(1);
        const auto lines = e.log().captured();
        // The search is for a whole line equal to the number, not for a line that contains it.
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::to_string(c.currIndex)), lines.end()) << "logs currIndex";
        // For the chosen set even the object that began hidden must be shown. With shown at -1 no
        // set matches, so all six objects must be hidden.
        for (int s = 0; s < 3; ++s)
            for (GameObject* o : sets[static_cast<std::size_t>(s)]) EXPECT_EQ(o->activeSelf(), s == c.shown) << "set " << s;
    }
}

// The fitted size is the larger of Height and Width times screen height over width. On 1080 x 2400
// that is 3 × 2.22 = 6.67, which is above 5.
TEST(MatchCameraToFit, KeepsTheWidthInViewOnTallScreens) {
    struct Case {
        int width, height;
        float orthoSize;
        float expected;
    };
    const Case cases[] = {
        {1080, 1920, 5, 3 * 1920.0f / 1080},  // ≈ 5.33
        {1080, 1620, 5, 5},                  // 3 × 1.5 = 4.5 is below Height
        {1080, 2400, 8, 3 * 2400.0f / 1080},  // the start size does not change the fit
        {1080, 1920, 0, 3 * 1920.0f / 1080},  // a start size of 0 has no width to measure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " from size " << c.orthoSize);
        engine::Engine e;
        headless::HeadlessDriver driver(e);
        engine::Camera* camera = nullptr;
        loadBoard(driver, c.width, c.height, [&](engine::Scene&) {
            GameObject& o = e.createObject("Main Camera");
            auto& fit = o.addComponent<MatchCameraToFit>();  // before the camera: it is found all the same
            camera = &o.addComponent<engine::Camera>();
            fit.orthoSize = c.orthoSize;
            fit.Height = 5;
            fit.Width = 3;
        });
        EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-4);
        // Half the visible width is the size times width over height. On 1080 x 1920 it is 5.33 ×
        // 0.5625 = 3, exactly Width. On 1080 x 1620 Height decides, and 5 × 0.667 = 3.33 is
        // visible.
        EXPECT_NEAR(camera->visibleBounds().extents.x, std::max(3.0f, 5.0f * c.width / c.height), 1e-4);
    }
}

TEST(MatchCameraToFit, WithoutACameraNothingHappens) {
    engine::Engine e;
    headless::HeadlessDriver driver(e);
    MatchCameraToFit* fit = nullptr;
    loadBoard(driver, 1080, 1920, [&](engine::Scene&) { fit = &e.createObject("Empty").addComponent<MatchCameraToFit>(); });
    // Called directly as well, so both loading and an explicit call must cope with the lack of a
    // camera.
    fit->MatchCamera();
    EXPECT_EQ(fit->getComponent<engine::Camera>(), nullptr);
}

// The weight is the screen's height over width, placed between minMatch and maxMatch and clamped
// to 0 to 1. For 1080 x 2400 the ratio is 2.22, which gives (2.22 - 1.5) / 0.5 = 1.44 and so 1.
TEST(AutoCanvasScaler, MatchWeightFollowsTheScreenShape) {
    struct Case {
        int width, height;
        float minMatch, maxMatch;
        float weight;
    };
    const Case cases[] = {
        {1080, 1920, 1.5f, 2, (1920.0f / 1080 - 1.5f) / 0.5f},  // ≈ 0.56
        {1080, 1620, 1.5f, 2, 0},
        {1080, 2400, 1.5f, 2, 1},
        {1080, 1080, 1.5f, 2, 0},   // wider than minMatch: clamped
        {1080, 1920, 1.5f, 1.5f, 0},  // equal bounds: no division by zero
    };
    engine::Engine e;
    headless::HeadlessDriver driver(e);
    engine::CanvasScaler* scaler = nullptr;
    AutoCanvasScaler* autoScaler = nullptr;
    loadBoard(driver, 1080, 1920, [&](engine::Scene&) {
        GameObject& o = e.createObject("Canvas");
        o.addComponent<engine::Canvas>();
        scaler = &o.addComponent<engine::CanvasScaler>();
        autoScaler = &o.addComponent<AutoCanvasScaler>();
    });
    // Read before any frame has run and with the component's own default bounds, which must give
    // the same weight as the first row.
    EXPECT_NEAR(scaler->matchWidthOrHeight, cases[0].weight, 1e-4) << "set when created";
    EXPECT_NEAR(scaler->matchWidthOrHeight, 0.5556f, 1e-3);
    // All rows share one engine, so each also shows that a new size or new bounds are picked up
    // within one frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " between " << c.minMatch << " and " << c.maxMatch);
        e.screen().setSize(c.width, c.height);
        autoScaler->minMatch = c.minMatch;
        autoScaler->maxMatch = c.maxMatch;
        driver.run(1);
        EXPECT_NEAR(scaler->matchWidthOrHeight, c.weight, 1e-4);
    }
}

TEST(AutoCanvasScaler, TheCanvasScaleFollowsWidthOrHeight) {
    engine::Engine e;
    headless::HeadlessDriver driver(e);
    engine::Canvas* canvas = nullptr;
    loadBoard(driver, 1080, 1620, [&](engine::Scene&) {
        GameObject& o = e.createObject("Canvas");
        canvas = &o.addComponent<engine::Canvas>();
        // Added before the scaler it controls, so it must also work when the scaler arrives later.
        o.addComponent<AutoCanvasScaler>();
        o.addComponent<engine::CanvasScaler>().referenceResolution = {540, 960};
    });
    driver.run(1);
    // The ratio 1620 / 1080 is 1.5, which gives weight 0, so the scale is 1080 / 540 = 2. By
    // height it would be about 1.69.
    EXPECT_NEAR(canvas->scaleFactor, 2.0f, 1e-4) << "weight 0: by width";
    e.screen().setSize(1080, 2880);
    driver.run(1);
    // The ratio is now 2.67, which clamps to weight 1, so the scale is 2880 / 960 = 3.
    EXPECT_NEAR(canvas->scaleFactor, 3.0f, 1e-4) << "weight 1: by height";
}

namespace {

// An effect object that starts hidden, as the pool's copies do.
struct SelfDestroyTest : ::testing::Test {
    engine::Engine e;
    headless::HeadlessDriver driver{e};
    GameObject* effect = nullptr;

    void SetUp() override {
        loadBoard(driver, 1080, 1920, [&](engine::Scene&) {
            effect = &e.createObject("Effect");
            effect->addComponent<SelfDestroy>();
            // Hidden while the scene is built, so the delay under test starts with each test's own
            // setActive(true).
            effect->setActive(false);
        });
    }
};

}  // namespace

TEST_F(SelfDestroyTest, DeactivatesThreeSecondsAfterEachActivation) {
    engine::ObjectRef ref(effect);
    // The second round shows that the delay starts again in full on a new activation.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(::testing::Message() << "activation " << round + 1);
        effect->setActive(true);
        // Three seconds are 180 frames, so the effect must still be shown after 179 and hidden
        // after one more.
        driver.run(179);
        EXPECT_TRUE(effect->activeSelf());
        driver.run(1);
        EXPECT_FALSE(effect->activeSelf()) << "3 s of 1/60 s frames";
        // The extra frames give a destruction time to take effect, so a live ref shows that the
        // object was only hidden.
        driver.run(2);
        EXPECT_TRUE(ref) << "deactivated, not destroyed";
    }
}

TEST_F(SelfDestroyTest, FrozenWhileTimeStands) {
    effect->setActive(true);
    driver.run(60);
    e.time().setTimeScale(0);
    // Ten seconds' worth of frames at time scale 0 must add nothing to the delay.
    driver.run(600);
    EXPECT_TRUE(effect->activeSelf());
    e.time().setTimeScale(1);
    // With the 60 frames before the pause this makes 179 counted frames, and the next one
    // completes the three seconds.
    driver.run(119);
    EXPECT_TRUE(effect->activeSelf());
    driver.run(1);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(SelfDestroyTest, HidingInBetweenCancelsThePendingOne) {
    effect->setActive(true);
    driver.run(120);
    effect->setActive(false);
    effect->setActive(true);
    // This is frame 240 since the first activation but only 120 since the second, so a timer left
    // over from the first would already have hidden the effect.
    driver.run(120);
    EXPECT_TRUE(effect->activeSelf()) << "the first activation's deadline has passed";
    // Completes 180 frames since the second activation.
    driver.run(60);
    EXPECT_FALSE(effect->activeSelf());
}
