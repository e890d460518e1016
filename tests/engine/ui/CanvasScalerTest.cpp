/*
 * Checks the scale factor a canvas gets from the screen size, a reference resolution and a weight
 * between matching the width and matching the height. One canvas serves all the rows, and each row
 * sets all the inputs and runs a frame before it reads the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

using namespace quartet::engine;

TEST(CanvasScaler, BlendsWidthAndHeightRatiosLogarithmically) {
    Engine e;
    e.scenes().registerScene("Main", [](Scene&) {});
    e.scenes().loadScene("Main");
    e.settle();
    GameObject& o = e.createObject("canvas");
    Canvas& canvas = o.addComponent<Canvas>();
    CanvasScaler& scaler = o.addComponent<CanvasScaler>();

    struct Case {
        int width, height;
        Vec2 reference;
        float match;
        float scale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At weight 0.5 the ratios 2 and 1.5 give the square root of 2 * 1.5, about 1.732. A plain
    // average would give 1.75, which the tolerance of 1e-5 tells apart.
    const Case cases[] = {
        {1080, 1920, {540, 960}, 0, 2},
        {1080, 1920, {540, 960}, 0.5f, 2},
        {1080, 1920, {540, 960}, 1, 2},
        {540, 960, {1080, 1920}, 0.5f, 0.5f},
        {1440, 1920, {720, 1280}, 0, 2},               // width ratio 2
        {1440, 1920, {720, 1280}, 1, 1.5f},            // height ratio 1.5
        {1440, 1920, {720, 1280}, 0.5f, std::sqrt(3.0f)},  // their geometric mean
        {1440, 1920, {720, 1280}, 7, 1.5f},            // the weight is clamped
        {1440, 1920, {720, 1280}, nan, 2},             // NaN matches the width
        {1440, 1920, {0, 1280}, 0, 1},                 // no reference: unscaled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        e.screen().setSize(c.width, c.height);
        scaler.referenceResolution = c.reference;
        scaler.matchWidthOrHeight = c.match;
        // The scale is read from the canvas only after a frame has run with the new inputs.
        e.runFrame(1.0 / 60);
        EXPECT_NEAR(canvas.scaleFactor, c.scale, 1e-5);
    }
}
