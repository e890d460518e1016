/*
 * Sets a filled image's fill amount and reads it back: a fresh image reads 1, values outside 0 to
 * 1 come back as the nearer end, and NaN comes back as 0.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

using namespace quartet::engine;

TEST(Image, FillAmountIsClampedAndNaNReadsEmpty) {
    Engine e;
    e.scenes().registerScene("Main", [](Scene&) {});
    e.scenes().loadScene("Main");
    e.settle();
    Image& image = e.createObject("bar").addComponent<Image>();
    image.type = Image::Type::Filled;
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);

    struct Case {
        float set, read;
    };
    const Case cases[] = {{0.3f, 0.3f}, {-1, 0}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        image.setFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.read);
    }
}
