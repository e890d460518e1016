/*
 * Drives a scrolling list with simulated touches, taps and wheel turns, then checks how far it has
 * moved and which buttons were clicked. The fixture builds a fresh scene for each test, and
 * rowCentre() turns a row number and the current offset into the pixel to touch. The tests hand
 * input to the headless driver and step a frame before they check its effect, whereas positions
 * set through the list itself can be read back at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;

namespace {

// onClick is given an object and a member function to call, so the count lives in a component
// beside the button it belongs to.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void count() { ++clicks; }
};

// A 1080 x 1920 screen scaled to a 540 x 960 canvas, so one canvas unit is two pixels. Behind the
// list a backdrop button fills the canvas. The viewport spans x 70..470 and y 180..780 in canvas
// units; its content holds ten rows of 100 units, so the list scrolls through 400 units. The rows
// leave a margin of 20 units on each side, where the viewport's own clear image shows.
struct ScrollRectTest : ::testing::Test {
    static constexpr float SCALE = 2;
    static constexpr float VIEWPORT_TOP = 780;
    static constexpr int ROWS = 10;
    static constexpr float ROW_HEIGHT = 100;

    Engine e;
    // Built from e, so it must be declared after it; that order also destroys it first.
    HeadlessDriver driver{e};
    ScrollRect* list = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> rows;
    std::vector<ClickCounter*> rowClicks;
    ClickCounter* backdropClicks = nullptr;

    void SetUp() override {
        e.scenes().registerScene("Main", [](Scene&) {});
        driver.loadScene("Main");
        e.screen().setSize(1080, 1920);
        // hitAt() goes through EventSystem::current() without a null check, so the scene needs one
        // before any hit is asked for.
        e.createObject("EventSystem").addComponent<EventSystem>();
        GameObject& canvas = e.createObject("canvas");
        canvas.addComponent<Canvas>();
        auto& scaler = canvas.addComponent<CanvasScaler>();
        // 1080 / 540 and 1920 / 960 are both 2, so the scale equals SCALE whichever side of the
        // screen it is taken from.
        scaler.referenceResolution = {540, 960};

        GameObject& backdrop = box("backdrop", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        backdropClicks = &counted(backdrop);

        GameObject& viewport = box("viewport", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {270, 480}, {400, 600});
        viewport.getComponent<Image>()->color = Color::CLEAR;
        viewport.addComponent<RectMask2D>();
        list = &viewport.addComponent<ScrollRect>();

        GameObject& holder = e.createObject("content", &viewport.transform());
        content = &holder.addComponent<RectTransform>();
        // With anchors and pivot on the viewport's top edge, anchoredPosition.y is the distance
        // scrolled: 0 shows row 0 at the top, and 400 (1000 units of rows less 600 of viewport)
        // shows the last row at the bottom.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->anchoredPosition = {0, 0};
        content->sizeDelta = {0, ROWS * ROW_HEIGHT};
        list->content = content;

        for (int i = 0; i < ROWS; ++i) {
            const std::string name = "row " + std::to_string(i);
            // Row i hangs i * 100 units below the content's top. The -40 against the viewport's
            // width of 400 leaves the row 360 wide, from x 90 to 450.
            GameObject& row = box(name.c_str(), holder, {0, 1}, {1, 1}, {0.5f, 1}, {0, -i * ROW_HEIGHT}, {-40, ROW_HEIGHT});
            // counted() adds the Button that the next line fetches, so it has to run first.
            rowClicks.push_back(&counted(row));
            rows.push_back(row.getComponent<Button>());
        }
        driver.step();
    }

    GameObject& box(const char* name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
        GameObject& o = e.createObject(name, &parent.transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        o.addComponent<Image>();
        return o;
    }
    ClickCounter& counted(GameObject& o) {
        auto& counter = o.addComponent<ClickCounter>();
        o.addComponent<Button>().onClick.add(&counter, &ClickCounter::count);
        return counter;
    }

    float offset() const { return content->anchoredPosition.y; }
    // The screen point at the centre of a row, where the list stands now.
    Vec2 rowCentre(int row) const {
        // Row 5 with the list at the top: 780 + 0 - 5.5 * 100 = 230 units, which is pixel (540,
        // 460). The point does not follow later scrolling, so a test takes it after placing the
        // list.
        return Vec2{270, VIEWPORT_TOP + offset() - (static_cast<float>(row) + 0.5f) * ROW_HEIGHT} * SCALE;
    }
    int clicksOnRows() const {
        int clicks = 0;
        for (const ClickCounter* c : rowClicks) clicks += c->clicks;
        return clicks;
    }
    std::string hitAt(Vec2 p) const {
        GameObject* hit = EventSystem::current()->raycast(p);
        return hit ? hit->name() : "nothing";
    }
};

}  // namespace

TEST_F(ScrollRectTest, DragScrollsWithThePointerAndStopsAtBothEnds) {
    struct Step {
        const char* name;
        float pointerY;  // screen pixels above where the pointer went down
        float offset;
    };
    // Each step starts from where the previous one left the list. 100 pixels are 50 units; 1000
    // would be 500 and stops at 400. Going back to 900 gives 350 because the 100 units of
    // overshoot are dropped, not kept as slack to be undone first. The top end works alike: -1000
    // stops at 0, and 100 pixels up from there gives 50.
    const Step steps[] = {
        {"within the threshold the list stays", 10, 0},
        {"beyond it the list catches up with the pointer", 100, 50},
        {"dragged past the bottom end", 1000, 400},
        {"back down moves at once", 900, 350},
        {"dragged past the top end", -1000, 0},
        {"and up again", -900, 50},
    };
    const Vec2 down = rowCentre(5);
    driver.touchDown(0, down);
    driver.step();
    EXPECT_TRUE(rows[5]->isPressed());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        driver.touchMove(0, down + Vec2{0, s.pointerY});
        driver.step();
        EXPECT_FLOAT_EQ(offset(), s.offset);
        EXPECT_FLOAT_EQ(list->normalizedPosition(), s.offset / 400);
    }
    EXPECT_FALSE(rows[5]->isPressed()) << "the drag took the press";
    driver.touchUp(0, down + Vec2{0, -900});
    driver.step();
    EXPECT_EQ(clicksOnRows(), 0);
    EXPECT_EQ(backdropClicks->clicks, 0);
    EXPECT_FLOAT_EQ(offset(), 50);
}

TEST_F(ScrollRectTest, OnlyAPressThatStaysPutClicksARow) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;  // screen pixels from the press, one frame each
        Vec2 liftedAt;
        bool vertical;
        int clicks;
    };
    // These distances bracket the threshold: a wobble of (5, -8), about 9.4 pixels, keeps the
    // press, while 20 pixels lose it. Once lost, the press does not return when the finger does,
    // and sideways travel counts although the list moves vertically. The fifth case has no move
    // event, so the release position alone must reveal the drag.
    const Case cases[] = {
        {"a short press and release", {}, {0, 0}, true, 1},
        {"a wobble within the threshold", {{5, -8}, {-6, 4}}, {3, 3}, true, 1},
        {"a drag beyond it, back to the start", {{0, 30}, {0, 0}}, {0, 0}, true, 0},
        {"a sideways drag beyond it", {{40, 0}}, {0, 0}, true, 0},
        {"moved beyond it and lifted in one frame", {}, {0, 20}, true, 0},
        {"a list that does not scroll keeps its presses", {{0, 30}, {0, 0}}, {0, 0}, false, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        list->vertical = k.vertical;
        list->scrollToTop();
        // Only row 2 is reset. The other rows must stay at 0 through all cases, or the total from
        // clicksOnRows() would differ from k.clicks.
        rowClicks[2]->clicks = 0;
        const Vec2 down = rowCentre(2);
        driver.touchDown(0, down);
        driver.step();
        for (Vec2 move : k.moves) {
            driver.touchMove(0, down + move);
            driver.step();
        }
        driver.touchUp(0, down + k.liftedAt);
        driver.step();
        EXPECT_EQ(rowClicks[2]->clicks, k.clicks);
        EXPECT_EQ(clicksOnRows(), k.clicks);
        EXPECT_FALSE(rows[2]->isPressed());
        if (!k.vertical) {
            EXPECT_FLOAT_EQ(offset(), 0) << "nor does it move";
        }
    }
}

TEST_F(ScrollRectTest, WheelScrollsTheListUnderTheMouseOnly) {
    struct Step {
        const char* name;
        Vec2 mouse;  // canvas units
        float notches;
        float offset;
    };
    // One notch moves the list 120 units, and the offset carries over from step to step: 120 + 1.5
    // * 120 = 300, then three more notches would reach 660 and stop at 400. In the fifth step row
    // 3 lies under the mouse at 780..880, but it is outside the viewport, so the offset holds.
    const Step steps[] = {
        {"toward the user over a row: the list moves on", {270, 700}, -1, 120},
        {"over the backdrop beside the list", {500, 700}, -1, 120},
        {"over the viewport's margin beside the rows", {80, 400}, -1.5f, 300},
        {"past the bottom end", {270, 500}, -3, 400},
        {"over a row clipped away above the viewport", {270, 820}, 1, 400},
        {"away from the user: back toward the top", {100, 300}, 1, 280},
        {"past the top end", {270, 700}, 5, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        driver.scroll(s.mouse * SCALE, s.notches);
        driver.step();
        EXPECT_FLOAT_EQ(offset(), s.offset);
    }
    driver.step();
    EXPECT_FLOAT_EQ(e.input().mouseScrollDelta().y, 0) << "a turn lasts one frame";
}

TEST_F(ScrollRectTest, RowsScrolledOutOfTheViewportAreNotHit) {
    // At 150 units row 0 lies at 830..930, wholly above the viewport, row 1 straddles its top edge
    // at 780, and row 2 is in full view at 630..730.
    list->setNormalizedPosition(150.0f / 400);
    driver.step();
    ASSERT_FLOAT_EQ(offset(), 150);
    const Vec2 clipped = rowCentre(0);  // 880 units high, above the viewport's top at 780
    const Vec2 shown = rowCentre(2);
    EXPECT_EQ(hitAt(clipped), "backdrop");
    EXPECT_EQ(hitAt(shown), "row 2");

    driver.tap(0, clipped);
    driver.run(2);
    EXPECT_EQ(rowClicks[0]->clicks, 0);
    EXPECT_EQ(backdropClicks->clicks, 1) << "the tap goes to what lies below";

    // No frame is stepped before the next hit test, so switching the mask off must count at once.
    list->getComponent<RectMask2D>()->setEnabled(false);
    EXPECT_EQ(hitAt(clipped), "row 0") << "without its mask the list is hit everywhere";
}

TEST_F(ScrollRectTest, PositionIsKeptInsideTheRange) {
    EXPECT_FLOAT_EQ(list->scrollRange(), 400);
    list->setNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(offset(), 200);
    // NaN is ignored, so the list keeps its last position instead of jumping to an end.
    list->setNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(offset(), 200);
    list->setNormalizedPosition(2);
    EXPECT_FLOAT_EQ(offset(), 400);
    EXPECT_FLOAT_EQ(list->normalizedPosition(), 1);

    // The range is now 700 - 600 = 100 while the list still stands at 400. A direct write to the
    // content is corrected by the next frame, hence the step before the check.
    content->sizeDelta.y = 700;  // fewer rows: the list shortens under the scrolled position
    driver.step();
    EXPECT_FLOAT_EQ(offset(), 100);
    content->anchoredPosition.y = -50;
    driver.step();
    EXPECT_FLOAT_EQ(offset(), 0);
    list->setNormalizedPosition(0.5f);
    list->scrollToTop();
    EXPECT_FLOAT_EQ(offset(), 0);

    // 300 - 600 is negative, so the range stops at 0, and the normalized position must read 0
    // although there is no range to divide by.
    content->sizeDelta.y = 300;  // the rows fit the viewport
    list->setNormalizedPosition(1);
    EXPECT_FLOAT_EQ(list->scrollRange(), 0);
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_FLOAT_EQ(list->normalizedPosition(), 0);
}

TEST_F(ScrollRectTest, AListWithoutContentSaysSoOnce) {
    // Capture starts before the content is taken away, so the first frame without it is already
    // recorded; three frames must yield one line.
    e.log().startCapture();
    list->content = nullptr;
    driver.run(3);
    const std::vector<std::string> lines = e.log().captured();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ScrollRect on viewport has no content to scroll"), 1);
    list->setNormalizedPosition(1);
    EXPECT_FLOAT_EQ(list->normalizedPosition(), 0);
    driver.scroll({540, 960}, -1);  // the wheel and a drag over it find nothing to move
    driver.touchDown(0, {540, 960});
    // 240 pixels is far beyond the drag threshold, so this is a real drag and not a press.
    driver.touchMove(0, {540, 1200});
    driver.run(2);
    EXPECT_FLOAT_EQ(list->scrollRange(), 0);
}

TEST_F(ScrollRectTest, ASliderInTheListKeepsItsPointer) {
    // Stretched over row 1, the track is 360 units wide and lies above the row's own button.
    GameObject& track = box("volume", rows[1]->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Slider& slider = track.addComponent<Slider>();
    const Vec2 down = rowCentre(1);  // the middle of the track
    driver.touchDown(0, down);
    driver.step();
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    // The 200 pixels upward would scroll the list by 100 units if it took the drag, so an offset
    // of 0 shows that the slider kept it. The value gains 90 / 360 = 0.25.
    driver.touchMove(0, down + Vec2{180, 200});  // 90 units right, along a track of 360
    driver.step();
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    EXPECT_FLOAT_EQ(offset(), 0) << "the list stays";
    driver.touchUp(0, down + Vec2{180, 200});
    driver.step();
}
