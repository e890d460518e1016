/*
 * Tests a vertical layout group through the positions its rows take on screen, in two modes. The
 * first fixture gives it plain child objects and checks stacking, content height and how soon
 * changes show. The second gives it callbacks that make and bind rows for 1000 data rows under a
 * scroll rect, and checks that a few row objects are reused correctly as the list moves. Most
 * expectations there go through one helper, which works out each row's place from the scroll
 * offset alone and compares it with what the layout did. Many checks deliberately run no frame
 * between a change and the reading, so adding one would weaken them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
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
        // Both anchors lie on the parent's top edge and the pivot is at the content's own top, so
        // a growing height extends downwards and the top stays at y = 2000.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 0};
        layout = &list.addComponent<VerticalLayoutGroup>();
        // With these numbers, the visible row in slot i has its top 20 + i * 110 below the
        // content's top: 20, 130, 240, 350.
        layout->rowHeight = 100;
        layout->spacing = 10;
        layout->paddingTop = 20;
        layout->paddingBottom = 30;
    }
    // Appends a row as the content's last child. No frame is run here, so a test that reads a
    // position next is checking layout within the same frame.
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
    EXPECT_NEAR(first.screenRect().min().y, 2000 - 120, 1e-3);
    EXPECT_NEAR(second.screenRect().max().y, 2000 - 130, 1e-3);
    // The third row is the fourth child but takes slot 2: 20 + 2 * 110 = 240. Were the hidden row
    // counted, it would be 350.
    EXPECT_NEAR(third.screenRect().max().y, 2000 - 240, 1e-3) << "an inactive child takes no place";
    EXPECT_NEAR(first.screenRect().extents.x * 2, 800, 1e-3) << "widths stay the rows' own";
    // Extents are half sizes, hence the doubling. Three visible rows have two gaps between them:
    // 20 + 300 + 20 + 30 = 370.
    EXPECT_NEAR(content->rect().extents.y * 2, 20 + 3 * 100 + 2 * 10 + 30, 1e-3);

    RectTransform& fourth = row();  // added within the same frame
    EXPECT_NEAR(fourth.screenRect().max().y, 2000 - 350, 1e-3);
    e.destroy(first.gameObject());
    e.runFrame(1.0 / 60);
    EXPECT_NEAR(second.screenRect().max().y, 2000 - 20, 1e-3) << "the next frame closes the gap";
}

// One frame runs near the start, to show that an unchanged list keeps its places. No frame runs
// after it, so each later expectation needs the layout to be up to date as soon as a rectangle is
// read.
TEST_F(VerticalLayoutGroupTest, RowsAreLaidOutAgainAtOnceWhenTheyChangeAndOnlyThen) {
    RectTransform& first = row();
    RectTransform& second = row();
    const auto topOf = [](const RectTransform& r) { return r.screenRect().max().y; };
    EXPECT_NEAR(topOf(second), 2000 - 130, 1e-3);
    e.runFrame(1.0 / 60);
    EXPECT_NEAR(topOf(second), 2000 - 130, 1e-3) << "a list standing still keeps its places";

    first.gameObject().setActive(false);
    EXPECT_NEAR(topOf(second), 2000 - 20, 1e-3) << "a row hidden moves the next up at once";
    first.gameObject().setActive(true);
    EXPECT_NEAR(topOf(second), 2000 - 130, 1e-3) << "and shown again, down";
    first.transform().setParentKeepLocal(nullptr);
    EXPECT_NEAR(topOf(second), 2000 - 20, 1e-3) << "a row taken out";
    first.transform().setParentKeepLocal(&content->transform());
    // The order follows the children, and a row parented again joins at the end: second now holds
    // slot 0 (20) and first slot 1 (130).
    EXPECT_NEAR(topOf(first), 2000 - 130, 1e-3) << "put back, it comes last";
    EXPECT_NEAR(topOf(second), 2000 - 20, 1e-3);

    // The pitch becomes 50 + 10 = 60, so slot 1 starts at 20 + 60 = 80 and ends at 130, and a
    // third row starts at 140.
    layout->rowHeight = 50;
    EXPECT_NEAR(topOf(first), 2000 - 80, 1e-3) << "resized rows";
    EXPECT_NEAR(first.screenRect().min().y, 2000 - 130, 1e-3);
    EXPECT_NEAR(content->rect().extents.y * 2, 20 + 2 * 50 + 10 + 30, 1e-3);
    RectTransform& third = row();
    EXPECT_NEAR(topOf(third), 2000 - 140, 1e-3) << "a row added within the frame";
    EXPECT_NEAR(content->rect().extents.y * 2, 20 + 3 * 50 + 2 * 10 + 30, 1e-3);
}

namespace {

// What a recycled row shows, as its last bind set it.
class ShownRow : public Component {
public:
    // Stays -1 until the first bind, a value no data row has.
    int index = -1;
};

// A 1080 x 1920 screen scaled to a 540 x 960 canvas, two pixels to a unit. The viewport spans
// y 180..780 of the canvas and masks a content of 1000 data rows, 100 units high with 10 between
// them, so five and a half rows fill it and up to seven show at once.
struct RecyclingListTest : ::testing::Test {
    static constexpr float SCALE = 2;
    static constexpr float VIEWPORT_TOP = 780;
    static constexpr float VIEWPORT_BOTTOM = 180;
    static constexpr float ROW = 100;
    static constexpr float PITCH = 110;
    static constexpr int COUNT = 1000;
    static constexpr int EXTRA = 2;
    // A row is partly in view when its top lies within a span of 600 + 100 units. 700 / 110 is
    // 6.4, so 6 or 7 rows fit, and EXTRA more may wait on each side: 11 at most.
    static constexpr int MOST_ROW_OBJECTS = 7 + 2 * EXTRA;

    Engine e;
    // Declared after the engine it refers to, so it is destroyed before it.
    quartet::headless::HeadlessDriver driver{e};
    ScrollRect* list = nullptr;
    RectTransform* content = nullptr;
    VerticalLayoutGroup* layout = nullptr;
    std::vector<int> clicked;  // the data row each click acted on
    // Counts calls of the bind callback. Setup already binds rows, so tests compare against a
    // value saved beforehand instead of an absolute number.
    int binds = 0;

    void SetUp() override {
        e.scenes().registerScene("Main", [](Scene&) {});
        driver.loadScene("Main");
        e.screen().setSize(1080, 1920);
        e.createObject("EventSystem").addComponent<EventSystem>();
        GameObject& canvas = e.createObject("canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<CanvasScaler>().referenceResolution = {540, 960};
        GameObject& viewport = e.createObject("viewport", &canvas.transform());
        auto& box = viewport.addComponent<RectTransform>();
        box.sizeDelta = {400, VIEWPORT_TOP - VIEWPORT_BOTTOM};
        viewport.addComponent<Image>().color = Color::CLEAR;
        viewport.addComponent<RectMask2D>();
        list = &viewport.addComponent<ScrollRect>();
        GameObject& holder = e.createObject("content", &viewport.transform());
        content = &holder.addComponent<RectTransform>();
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 0};
        list->content = content;
        layout = &holder.addComponent<VerticalLayoutGroup>();
        layout->rowHeight = ROW;
        layout->spacing = PITCH - ROW;
        layout->extraRows = EXTRA;
        // The first callback only builds a row object; the second ties it to a data row and may
        // run many times for the same object. Anything that depends on the index therefore belongs
        // in the second.
        layout->recycle([this](Transform& parent) -> GameObject& { return makeRow(parent); },
                        [this](GameObject& row, int index) {
                            row.getComponent<ShownRow>()->index = index;
                            ++binds;
                        });
        layout->setDataCount(COUNT);
        driver.step();
    }
    GameObject& makeRow(Transform& parent) {
        GameObject& row = e.createObject("row", &parent);
        auto& rt = row.addComponent<RectTransform>();
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        // The anchors stretch across the content, so the width is the parent's 400 less 40, or 360
        // units. The height is left to the layout.
        rt.sizeDelta = {-40, 0};
        row.addComponent<Image>();
        auto& shown = row.addComponent<ShownRow>();
        // Reads the binding when clicked, as a row's buttons do.
        row.addComponent<Button>().onClick.add(&shown, [this, &row] { clicked.push_back(layout->indexShownBy(row).value_or(-1)); });
        return row;
    }

    // Zero at the top of the list, and larger as the content moves up to show later rows. Row i's
    // top is at 780 + offset - i * 110 in canvas units; multiply by SCALE for screen pixels.
    float offset() const { return content->anchoredPosition.y; }
    // The screen point in the middle of a data row, where the list stands now.
    Vec2 middleOf(int index) const { return Vec2{270, VIEWPORT_TOP + offset() - static_cast<float>(index) * PITCH - ROW / 2} * SCALE; }
    // The data rows the viewport shows some of.
    std::vector<int> inView() const {
        std::vector<int> shown;
        for (int i = 0; i < COUNT; ++i) {
            const float top = VIEWPORT_TOP + offset() - static_cast<float>(i) * PITCH;
            // Strict comparisons leave out a row that only touches an edge. At offset 0, row 5 has
            // its top at 230 and counts, while row 6 has its top at 120, below 180, and does not.
            if (top > VIEWPORT_BOTTOM && top - ROW < VIEWPORT_TOP) shown.push_back(i);
        }
        return shown;
    }
    // Every data row in view is shown by one row object, at its place, bound to it; no more
    // row objects than the window needs were ever made.
    void expectRowsMatchTheData(const std::string& when) {
        SCOPED_TRACE(when);
        std::map<int, int> showing;  // data row -> row objects showing it
        for (Transform* child : content->transform().children()) {
            GameObject& row = child->gameObject();
            // Spare row objects stay among the children but inactive, and their last index means
            // nothing.
            if (!row.activeInHierarchy()) continue;
            const int index = row.getComponent<ShownRow>()->index;
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_EQ(layout->indexShownBy(row), index) << "a shown row was bound to what it stands for";
            EXPECT_EQ(layout->rowShowing(index), &row);
            ++showing[index];
            const float top = VIEWPORT_TOP + offset() - static_cast<float>(index) * PITCH;
            EXPECT_NEAR(row.getComponent<RectTransform>()->screenRect().max().y, top * SCALE, 1e-2) << "row " << index;
        }
        // Looking up a missing index inserts a zero, so a data row nobody shows fails here as 0,
        // and one shown twice fails as 2.
        for (int index : inView()) EXPECT_EQ(showing[index], 1) << "data row " << index << " is in view";
        EXPECT_LE(layout->rowObjectCount(), MOST_ROW_OBJECTS);
        EXPECT_LE(static_cast<int>(showing.size()), MOST_ROW_OBJECTS);
    }
};

}  // namespace

TEST_F(RecyclingListTest, OnlyTheRowsInViewAndAFewBeyondAreMade) {
    // At the top there is nothing above to keep ready, so the extra rows are all below: 6 + 2 = 8
    // objects, and row 8 has none.
    EXPECT_EQ(layout->rowObjectCount(), 6 + EXTRA) << "rows 0 to 5 show, 6 and 7 wait below";
    EXPECT_NEAR(content->rect().extents.y * 2, COUNT * PITCH - (PITCH - ROW), 1e-2) << "the content is as tall as all the data rows";
    expectRowsMatchTheData("at the top");
    EXPECT_EQ(layout->rowShowing(8), nullptr);
    // 1000 * 110 - 10 = 109990 units of content, less the 600 of the viewport, leaves 109390 to
    // scroll.
    EXPECT_FLOAT_EQ(list->scrollRange(), COUNT * PITCH - (PITCH - ROW) - (VIEWPORT_TOP - VIEWPORT_BOTTOM));
}

TEST_F(RecyclingListTest, FastScrollsBothWaysShowTheRightRows) {
    // Each step starts where the previous one left the list, so their order matters. Positions run
    // from 0 at the top to 1 at the bottom; drags are in screen pixels, two to a unit, and a
    // positive one moves the content up.
    struct Step {
        const char* name;
        float position;  // normalized; NaN: a drag instead
        float dragPixels;
    };
    const float drag = std::nanf("");
    const Step steps[] = {
        {"to the bottom at once", 1, 0},        {"back to the top at once", 0, 0},      {"to the middle", 0.5f, 0},
        {"half a row down", drag, 110},         {"a long drag up", drag, -5000},        {"a long drag down", drag, 9000},
        {"a row's height back up", drag, -220}, {"to one row from the end", 0.999f, 0},
    };
    float before = offset();
    for (const Step& s : steps) {
        if (std::isnan(s.position)) {
            // A drag of the pointer, beyond the threshold in one move, within one frame.
            const Vec2 down{540, 960};
            driver.touchDown(0, down);
            driver.step();
            driver.touchMove(0, down + Vec2{0, s.dragPixels});
            driver.step();
            driver.touchUp(0, down + Vec2{0, s.dragPixels});
            driver.step();
        } else {
            list->setNormalizedPosition(s.position);
        }
        // Without this, a step that failed to move the list would pass the row checks unnoticed.
        EXPECT_NE(offset(), before) << s.name;
        before = offset();
        // Checked before another frame runs, then again after one. The helper reads the offset
        // afresh each time, so movement in that frame is allowed for.
        expectRowsMatchTheData(s.name);
        driver.step();
        expectRowsMatchTheData(std::string(s.name) + ", a frame later");
    }
    EXPECT_NE(layout->rowShowing(COUNT - 1), nullptr) << "the last row is near";
}

TEST_F(RecyclingListTest, AStillListBindsNothingAndAMoveWithinARowRebindsNoRow) {
    const int before = binds;
    driver.run(120);
    EXPECT_EQ(binds, before) << "two seconds standing still";
    list->setNormalizedPosition(1);
    const int atTheBottom = binds;
    // The offset goes from 109390 to 109360, and rows 994 to 999 are in view at both, so no row
    // needs a new index.
    content->anchoredPosition.y -= 30;  // moved by hand: followed at the next update
    driver.step();
    expectRowsMatchTheData("moved by hand");
    EXPECT_EQ(binds, atTheBottom) << "the same data rows stay in view";
}

TEST_F(RecyclingListTest, ACountChangeBindsTheShownRowsAgainAndHidesTheRest) {
    list->setNormalizedPosition(0.5f);
    const int made = layout->rowObjectCount();
    // Three rows are 3 * 110 - 10 = 320 units high, less than the viewport, so there is nothing
    // left to scroll and the offset must return to 0.
    layout->setDataCount(3);  // the list shortens under the scrolled position
    driver.step();
    EXPECT_FLOAT_EQ(offset(), 0);
    std::vector<int> shown;
    for (Transform* child : content->transform().children())
        if (child->gameObject().activeInHierarchy()) shown.push_back(child->gameObject().getComponent<ShownRow>()->index);
    // Reused objects need not stand in data order among the children, so the indices are sorted
    // before comparing.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(layout->rowObjectCount(), made) << "spares are kept, hidden";

    const int before = binds;
    layout->setDataCount(3);
    EXPECT_EQ(binds, before + 3) << "the data may have changed under the same count";
    layout->setDataCount(0);
    EXPECT_EQ(layout->rowShowing(0), nullptr);
    // No rows means a height of exactly 0, not the -10 that count * pitch - gap would give.
    EXPECT_NEAR(content->rect().extents.y * 2, 0, 1e-3);
    layout->setDataCount(COUNT);
    expectRowsMatchTheData("full again");
}

TEST_F(RecyclingListTest, APressOnAReusedRowActsOnTheDataRowItShows) {
    GameObject* first = layout->rowShowing(0);
    ASSERT_NE(first, nullptr);
    list->setNormalizedPosition(0.5f);
    driver.step();
    const std::optional<int> now = layout->indexShownBy(*first);
    ASSERT_TRUE(now.has_value()) << "the row that showed 0 was reused";
    ASSERT_NE(*now, 0);
    const std::vector<int> view = inView();
    ASSERT_FALSE(view.empty());
    // Half the range is offset 54695, which shows rows 497 to 502. The entry at 6 / 2 = 3 is row
    // 500, well away from the mask's edges.
    const int target = view[view.size() / 2];
    driver.tap(0, middleOf(target));
    driver.run(2);
    EXPECT_EQ(clicked, std::vector<int>{target});

    // Pressed, then the rows are bound to other data rows before the finger is lifted.
    clicked.clear();
    // The touch is held while setDataCount binds the shown rows again, and lifting it must still
    // give exactly one click, on the same data row.
    driver.touchDown(0, middleOf(target));
    driver.step();
    layout->setDataCount(COUNT);
    driver.touchUp(0, middleOf(target));
    driver.step();
    EXPECT_EQ(clicked, std::vector<int>{target}) << "the click reads the row's binding when it comes";
}

TEST_F(RecyclingListTest, RebindRefreshesOnlyTheRowShowingTheIndex) {
    GameObject* row = layout->rowShowing(3);
    ASSERT_NE(row, nullptr);
    // A wrong value written by hand makes the refresh visible: only a real bind can put 3 back.
    row->getComponent<ShownRow>()->index = -7;
    const int before = binds;
    EXPECT_EQ(layout->rebind(3), row);
    EXPECT_EQ(row->getComponent<ShownRow>()->index, 3);
    EXPECT_EQ(layout->rebind(500), nullptr) << "no row shows 500";
    // One more bind in total shows that asking for row 500, which is out of view, called nothing.
    EXPECT_EQ(binds, before + 1);
}

TEST_F(RecyclingListTest, ARowDestroyedElsewhereIsMadeAgain) {
    // Destroys a row object without telling the layout, which must then neither count it as
    // showing row 1 nor hand it out again.
    e.destroy(*layout->rowShowing(1));
    driver.step();
    layout->setDataCount(COUNT);
    expectRowsMatchTheData("after the loss");
    EXPECT_NE(layout->rowShowing(1), nullptr);
}
