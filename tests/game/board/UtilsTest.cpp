/*
 * Checks whether a screen point lies over an interface element that can catch the pointer. SetUp
 * fixes the screen size and then loads a scene with a canvas, one button face and an event system.
 * The tests probe points around the face, then switch off first its raycast target flag and then
 * the event system.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Utils.h"

using namespace quartet;
using engine::Vec2;

namespace {

// A 540 x 960 screen with an overlay canvas holding one 100 x 100 button face at its centre.
struct UtilsTest : ::testing::Test {
    engine::Engine e;
    headless::HeadlessDriver driver{e};
    engine::EventSystem* events = nullptr;
    engine::Image* face = nullptr;

    void SetUp() override {
        e.screen().setSize(540, 960);
        e.scenes().registerScene("Game", [this](engine::Scene&) {
            engine::GameObject& canvas = e.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            engine::GameObject& button = e.createObject("Pause", &canvas.transform());
            // Its size and position are left at their defaults, and the points in the tests depend
            // on them.
            button.addComponent<engine::RectTransform>();
            face = &button.addComponent<engine::Image>();
            events = &e.createObject("EventSystem").addComponent<engine::EventSystem>();
        });
        driver.loadScene("Game");
    }
};

}  // namespace

TEST_F(UtilsTest, TrueOnlyOverAnInterfaceElement) {
    struct Case {
        const char* name;
        Vec2 point;
        bool over;
    };
    // Centred on (270, 480), the face covers x 220 to 320 and y 430 to 530. The corner (220, 430)
    // counts as inside, while x = 219 is one pixel too far left.
    const Case cases[] = {
        {"centre of the element", {270, 480}, true},
        {"its corner", {220, 430}, true},
        {"just outside", {219, 480}, false},
        {"empty board", {20, 20}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::IsPointerOverUIObject(c.point), c.over) << c.name;
}

TEST_F(UtilsTest, FalseWhenNothingCanCatchThePointer) {
    face->raycastTarget = false;
    EXPECT_FALSE(Utils::IsPointerOverUIObject({270, 480})) << "not a raycast target";
    // Restored so that the next check can fail to hit only because of the event system.
    face->raycastTarget = true;
    events->gameObject().setActive(false);
    // Deactivating the object takes effect at once, with no frame run in between.
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    EXPECT_FALSE(Utils::IsPointerOverUIObject({270, 480})) << "no event system";
}
