/*
 * Checks how an orthographic camera converts between world, viewport and screen points, which
 * camera counts as the main one, and that drawable components end with their engine. Each test
 * makes its own engine and opens an empty scene before it adds cameras. Camera::main() takes no
 * engine, so the last test makes sure that nothing of a destroyed engine shows through it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

using namespace quartet::engine;

namespace {
void openScene(Engine& e) {
    e.scenes().registerScene("Main", [](Scene&) {});
    e.scenes().loadScene("Main");
    e.settle();
}

Camera& camera(Engine& e, const char* name, const char* tag = "Untagged") {
    GameObject& o = e.createObject(name);
    o.setTag(tag);
    return o.addComponent<Camera>();
}

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}
}  // namespace

TEST(Camera, ScreenViewportAndWorldPointsRoundTrip) {
    Engine e;
    openScene(e);
    e.screen().setSize(540, 960);
    Camera& cam = camera(e, "cam");
    cam.orthographicSize = 8;  // half height 8, half width 8 * 540 / 960 = 4.5
    cam.transform().setLocalPosition({1, 2, -10});

    struct Case {
        Vec3 screen, viewport, world;
    };
    // The z of a screen or viewport point is the distance in front of the camera, so 10 from z =
    // -10 gives world z 0. In the last case 135 / 540 = 0.25, and the view is 9 wide and 16 high,
    // so x = 1 + (0.25 - 0.5) * 9 = -1.25 and y = 2 + (0.75 - 0.5) * 16 = 6.
    const Case cases[] = {
        {{0, 0, 10}, {0, 0, 10}, {-3.5f, -6, 0}},
        {{540, 960, 10}, {1, 1, 10}, {5.5f, 10, 0}},
        {{270, 480, 10}, {0.5f, 0.5f, 10}, {1, 2, 0}},
        {{135, 720, 0}, {0.25f, 0.75f, 0}, {-1.25f, 6, -10}},
    };
    for (const Case& c : cases) {
        expectNear(cam.screenToViewportPoint(c.screen), c.viewport);
        expectNear(cam.viewportToWorldPoint(c.viewport), c.world);
        expectNear(cam.screenToWorldPoint(c.screen), c.world);
        expectNear(cam.worldToViewportPoint(c.world), c.viewport);
        expectNear(cam.worldToScreenPoint(c.world), c.screen);
    }
    const Bounds view = cam.visibleBounds();
    EXPECT_EQ(view.center, (Vec2{1, 2}));
    EXPECT_NEAR(view.extents.x, 4.5f, 1e-5);
    EXPECT_NEAR(view.extents.y, 8, 1e-5);
}

TEST(Camera, AnUprightStretchShowsLessHeightAndKeepsTheWidth) {
    Engine e;
    openScene(e);
    e.screen().setSize(540, 960);
    Camera& cam = camera(e, "cam");
    cam.orthographicSize = 8;
    cam.verticalScale = 2;
    EXPECT_NEAR(cam.visibleBounds().extents.y, 4, 1e-5) << "a unit shows twice as tall";
    EXPECT_NEAR(cam.visibleBounds().extents.x, 4.5f, 1e-5);
    // A unit is 540 / 9 = 60 pixels wide but 960 / 8 = 120 high, so the point lies at 270 + 60 and
    // 480 + 120.
    expectNear(cam.worldToScreenPoint({1, 1, 0}), {330, 600, 0});
    expectNear(cam.screenToWorldPoint({330, 600, 0}), {1, 1, 0});
    cam.verticalScale = 0;
    EXPECT_NEAR(cam.visibleBounds().extents.y, 8, 1e-5) << "no stretch at all, never a view of infinite height";
}

TEST(Camera, MainIsTheFirstActiveCameraTaggedMainCamera) {
    Engine e;
    openScene(e);
    camera(e, "untagged");
    camera(e, "hidden", "MainCamera").gameObject().setActive(false);
    camera(e, "disabled", "MainCamera").setEnabled(false);
    Camera& first = camera(e, "first", "MainCamera");
    Camera& second = camera(e, "second", "MainCamera");

    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), &second);
    e.destroy(second.gameObject());  // counts as gone at once, before the end of the frame
    EXPECT_EQ(Camera::main(), nullptr);
    e.runFrame(1.0 / 60);
    // Five were made and the destroyed one is gone after the frame; inactive and disabled cameras
    // stay registered.
    EXPECT_EQ(e.cameras().all().size(), 4u);
}

TEST(Render, NothingDrawableOutlivesItsEngine) {
    {
        Engine e;
        openScene(e);
        GameObject& o = e.createObject("everything");
        o.setTag("MainCamera");
        o.addComponent<Camera>();
        o.addComponent<SpriteRenderer>();
        o.addComponent<ParticleSystem>();
        o.addComponent<Canvas>();
        o.addComponent<EventSystem>();
        // Proves the first engine really had a main camera, without which the checks below would
        // show nothing.
        ASSERT_NE(Camera::main(), nullptr);
    }
    Engine e;
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(e.cameras().all().empty());
    EXPECT_TRUE(e.spriteRenderers().all().empty());
    EXPECT_TRUE(e.particleSystems().all().empty());
    EXPECT_TRUE(e.canvases().all().empty());
    EXPECT_EQ(EventSystem::current(), nullptr);
}
