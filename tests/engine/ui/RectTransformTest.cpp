/*
 * Places rectangles under a scaled canvas and compares the boxes they report with boxes worked out
 * by hand. The fixture sets up an engine, a 540 x 960 screen and a canvas at half scale; the tests
 * hang elements on it, set anchors, pivot, position and size, then read rect() in the parent's
 * space and screenRect() in pixels. No frame runs between setting a field and reading a box, so
 * the boxes must follow the fields directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace quartet::engine;

namespace {
struct RectTransformTest : ::testing::Test {
    Engine e;
    Canvas* canvas = nullptr;

    void SetUp() override {
        e.scenes().registerScene("Main", [](Scene&) {});
        e.scenes().loadScene("Main");
        e.settle();
        e.screen().setSize(540, 960);
        canvas = &e.createObject("canvas").addComponent<Canvas>();
        canvas->scaleFactor = 0.5f;  // the canvas is 1080 x 1920 units
    }
    RectTransform& element(Transform& parent) { return e.createObject("element", &parent).addComponent<RectTransform>(); }
};

void expectBox(const Bounds& b, Vec2 min, Vec2 max) {
    EXPECT_NEAR(b.min().x, min.x, 1e-3);
    EXPECT_NEAR(b.min().y, min.y, 1e-3);
    EXPECT_NEAR(b.max().x, max.x, 1e-3);
    EXPECT_NEAR(b.max().y, max.y, 1e-3);
}
}  // namespace

TEST_F(RectTransformTest, ScreenRectFollowsAnchorsPivotAndScale) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        float scale;
        Vec2 screenMin, screenMax;
    };
    // In the third case the pivot sits at (10, 1920 - 110) = (10, 1810) units. Doubling 100 x 100
    // about it gives 10..210 by 1810..2010, and half of that in pixels is 5..105 by 905..1005. The
    // box passes the screen's top at 960 and is still reported whole.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 1, {220, 455}, {320, 505}},
        {"bar stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-100, 200}, 1, {25, 25}, {515, 125}},
        {"top-left corner grown about its pivot", {0, 1}, {0, 1}, {0, 0}, {10, -110}, {100, 100}, 2, {5, 905}, {105, 1005}},
        {"shrunk about its centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, 0.5f, {245, 455}, {295, 505}},
    };
    RectTransform& rt = element(canvas->transform());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        rt.transform().setLocalScale({c.scale, c.scale, 1});
        expectBox(rt.screenRect(), c.screenMin, c.screenMax);
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentAndShareItsScale) {
    RectTransform& parent = element(canvas->transform());
    parent.sizeDelta = {400, 400};
    parent.transform().setLocalScale({0.5f, 0.5f, 1});
    RectTransform& child = element(parent.transform());
    // The child's pivot is its own top-right corner and both its anchors are the parent's, so with
    // no offset the two corners coincide.
    child.anchorMin = child.anchorMax = child.pivot = {1, 1};
    child.sizeDelta = {100, 100};

    // In the parent's space (origin at its centre) the child fills its top-right corner.
    expectBox(child.rect(), {100, 100}, {200, 200});
    // The parent's half scale pulls it toward the parent's pivot, the canvas centre (540, 960).
    expectBox(child.screenRect(), {295, 505}, {320, 530});
}

TEST_F(RectTransformTest, RectIsInTheParentsSpaceAndACanvasFillsItsOwn) {
    RectTransform& bar = element(canvas->transform());
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    bar.anchoredPosition = {0, 50};
    bar.sizeDelta = {-100, 200};
    expectBox(bar.rect(), {-490, -910}, {490, -710});

    // The canvas gets its own RectTransform only now, after bar was measured against the bare
    // canvas, and bar must still land in the expected place.
    RectTransform& canvasRect = canvas->gameObject().addComponent<RectTransform>();
    expectBox(canvasRect.rect(), {-540, -960}, {540, 960});
    expectBox(canvasRect.screenRect(), {0, 0}, {540, 960});
    expectBox(bar.screenRect(), {25, 25}, {515, 125});
}
