/*
 * Stacks rows in a vertical layout group and checks where they land and how tall their container
 * becomes. The fixture anchors an empty container to the top of a 1000 x 2000 canvas, and row()
 * adds children to it. The first checks run without a frame after the rows are created, so
 * positions must be up to date whenever they are read; only the destroyed row is checked after a
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace quartet::engine;

namespace {

struct VerticalLayoutGroupTest : ::testing::Test {
    Engine e;
    RectTransform* content = nullptr;
    VerticalLayoutGroup* layout = nullptr;

    void SetUp() override {
        e.scenes().registerScene("Main", [](Scene&) {});
        e.scenes().loadScene("Main");
        e.settle();
        e.screen().setSize(1000, 2000);
        GameObject& canvas = e.createObject("canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        GameObject& list = e.createObject("content", &canvas.transform());
        content = &list.addComponent<RectTransform>();
        // Pinned by its top edge, the content grows downward as rows are added, so the first row's
        // place does not depend on their number.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 0};
        layout = &list.addComponent<VerticalLayoutGroup>();
        layout->rowHeight = 100;
        layout->spacing = 10;
        layout->paddingTop = 20;
        layout->paddingBottom = 30;
    }
    RectTransform& row() {
        auto& r = e.createObject("row", &content->transform()).addComponent<RectTransform>();
        r.sizeDelta = {800, 40};  // its height is the layout's
        return r;
    }
};

}  // namespace

TEST_F(VerticalLayoutGroupTest, RowsStackFromTheTopAndTheContentTakesTheirHeight) {
    RectTransform& first = row();
    RectTransform& second = row();
    RectTransform& hidden = row();
    RectTransform& third = row();
    hidden.gameObject().setActive(false);
    // Screen 2000 high; the canvas's top is y = 2000.
    EXPECT_NEAR(first.screenRect().max().y, 2000 - 20, 1e-3);
    // An active row's top lies 20 + i * (100 + 10) below the canvas's top: 20, 130, 240, then 350
    // for the fourth. Its bottom is 100 lower, whatever height the row asked for.
    EXPECT_NEAR(first.screenRect().min().y, 2000 - 120, 1e-3);
    EXPECT_NEAR(second.screenRect().max().y, 2000 - 130, 1e-3);
    EXPECT_NEAR(third.screenRect().max().y, 2000 - 240, 1e-3) << "an inactive child takes no place";
    EXPECT_NEAR(first.screenRect().extents.x * 2, 800, 1e-3) << "widths stay the rows' own";
    EXPECT_NEAR(content->rect().extents.y * 2, 20 + 3 * 100 + 2 * 10 + 30, 1e-3);

    RectTransform& fourth = row();  // added within the same frame
    EXPECT_NEAR(fourth.screenRect().max().y, 2000 - 350, 1e-3);
    // With first gone, second becomes row 0 and moves from 130 to 20 below the top.
    e.destroy(first.gameObject());
    e.runFrame(1.0 / 60);
    EXPECT_NEAR(second.screenRect().max().y, 2000 - 20, 1e-3) << "the next frame closes the gap";
}
