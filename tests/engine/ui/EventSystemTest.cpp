/*
 * Checks which interface element a point or touch on the screen finds, and how buttons and sliders
 * react. Each test builds its canvases and elements in code on a fresh engine. Geometry tests ask
 * the current event system what lies at a point, mostly with no frame run between a change and the
 * question. Touch tests report a finger event, run a frame so that the event system handles it,
 * and then look at the control. The expected numbers rest on the fixture's default boxes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace quartet::engine;

namespace {

class ClickCounter : public Component {
public:
    int clicks = 0;
    void count() { ++clicks; }
};

// Screen 540 x 960 at scale 1, so canvas units are pixels; elements are placed by their centre.
struct EventSystemTest : ::testing::Test {
    Engine e;

    void SetUp() override {
        e.scenes().registerScene("Main", [](Scene&) {});
        e.scenes().loadScene("Main");
        e.settle();
        e.screen().setSize(540, 960);
        e.createObject("EventSystem").addComponent<EventSystem>();
    }
    Canvas& canvas(const char* name, int sortingOrder = 0, Camera* camera = nullptr) {
        Canvas& c = e.createObject(name).addComponent<Canvas>();
        c.sortingOrder = sortingOrder;
        // Without a camera the canvas keeps its default render mode, which the tests count on
        // being an overlay.
        if (camera) {
            c.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
            c.worldCamera = camera;
        }
        return c;
    }
    // An image whose centre is given from its parent's lower-left corner.
    GameObject& element(const char* name, Component& parent, Vec2 centre = {100, 100}, Vec2 size = {100, 100}) {
        GameObject& o = e.createObject(name, &parent.transform());
        auto& rt = o.addComponent<RectTransform>();
        // With both anchors on one point, sizeDelta is the size itself and anchoredPosition counts
        // from that point. The default centre and size give a box of 50..150 both ways.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        o.addComponent<Image>();
        return o;
    }
    // A button with a label filling it, so that presses land on the label.
    Button& button(const char* name, Component& parent, Vec2 centre) {
        GameObject& o = element(name, parent, centre);
        GameObject& label = e.createObject("label", &o.transform());
        auto& rt = label.addComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        // Opposite anchors with a zero sizeDelta stretch the label over the whole button, so a
        // click has to reach the Button from its child.
        rt.sizeDelta = {0, 0};
        label.addComponent<Text>().text = name;
        return o.addComponent<Button>();
    }
    // Needs an active event system, as the current one is dereferenced.
    std::string hitAt(Vec2 p) {
        GameObject* hit = EventSystem::current()->raycast(p);
        return hit ? hit->name() : "nothing";
    }
    void frame() { e.runFrame(1.0 / 60); }
};

}  // namespace

TEST_F(EventSystemTest, PressAndReleaseOverTheSameButtonIsAClick) {
    struct Case {
        const char* name;
        Vec2 releaseAt;
        bool cancel;
        bool interactable;
        int clicks;
    };
    // The box of ok is x 50..150 and that of other x 250..350. So {110, 90} is still inside ok,
    // while {300, 100} is on a button that must not take over a press begun elsewhere.
    const Case cases[] = {
        {"released over it", {110, 90}, false, true, 1},
        {"released elsewhere", {400, 400}, false, true, 0},
        {"released over another button", {300, 100}, false, true, 0},
        {"canceled", {100, 100}, true, true, 0},
        {"not interactable", {100, 100}, false, false, 0},
    };
    Canvas& c = canvas("canvas");
    Button& ok = button("ok", c, {100, 100});
    Button& other = button("other", c, {300, 100});
    auto& counter = e.createObject("counter").addComponent<ClickCounter>();
    // Both buttons share one counter, so a click on the wrong one would show too.
    ok.onClick.add(&counter, &ClickCounter::count);
    other.onClick.add(&counter, &ClickCounter::count);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one scene, so count and flag are set anew. Each case ends by lifting or
        // canceling finger 0, which frees it for the next.
        counter.clicks = 0;
        ok.interactable = k.interactable;
        e.input().fingerDown(0, {100, 100});
        frame();
        EXPECT_EQ(ok.isPressed(), k.interactable);
        // The finger is still over the button when canceled, so the missing click comes from the
        // cancel alone.
        if (k.cancel) e.input().fingerCancel(0);
        else e.input().fingerUp(0, k.releaseAt);
        frame();
        EXPECT_FALSE(ok.isPressed());
        EXPECT_EQ(counter.clicks, k.clicks);
    }
}

TEST_F(EventSystemTest, TopmostDrawnCanvasWins) {
    GameObject& near = e.createObject("near camera");
    Camera& nearCamera = near.addComponent<Camera>();
    nearCamera.depth = 1;
    Camera& farCamera = e.createObject("far camera").addComponent<Camera>();
    // All the elements here share the default box, so drawing order alone decides. Order 50 is the
    // highest, yet this canvas comes last, because cameras are ranked by depth first.
    element("far", canvas("far canvas", 50, &farCamera));
    element("near", canvas("near canvas", 0, &nearCamera));
    Canvas& low = canvas("low canvas", 0);
    element("low", low);
    Canvas& high = canvas("high canvas", 1);
    element("high", high);
    Canvas& alsoHigh = canvas("also high canvas", 1);
    element("later high", alsoHigh);

    EXPECT_EQ(hitAt({100, 100}), "later high");  // equal orders: the later canvas
    // Each step takes away the current winner to uncover the next, so the steps cannot be
    // reordered.
    alsoHigh.setEnabled(false);
    EXPECT_EQ(hitAt({100, 100}), "high");  // higher sorting order
    high.gameObject().setActive(false);
    EXPECT_EQ(hitAt({100, 100}), "low");  // any overlay over camera canvases
    low.gameObject().setActive(false);
    EXPECT_EQ(hitAt({100, 100}), "near");  // the deeper camera, whatever the sorting order
    near.setActive(false);
    EXPECT_EQ(hitAt({100, 100}), "far");  // a hidden camera's canvas is not hit
    farCamera.setEnabled(false);
    EXPECT_EQ(hitAt({100, 100}), "nothing");
}

TEST_F(EventSystemTest, LaterSiblingsAndChildrenAreHitFirst) {
    Canvas& c = canvas("canvas");
    element("first", c);
    GameObject& second = element("second", c);
    // Counted from second's corner at {50, 50}, the centre is {100, 100} and the box 90..110. The
    // point {130, 130} is therefore in second but not in child.
    GameObject& child = element("child", *second.getComponent<RectTransform>(), {50, 50}, {20, 20});

    EXPECT_EQ(hitAt({100, 100}), "child");
    EXPECT_EQ(hitAt({130, 130}), "second");
    child.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(hitAt({100, 100}), "second");
    second.setActive(false);
    EXPECT_EQ(hitAt({100, 100}), "first");
    EXPECT_EQ(hitAt({400, 400}), "nothing");
    EXPECT_EQ(hitAt({std::numeric_limits<float>::quiet_NaN(), 100}), "nothing");
}

TEST_F(EventSystemTest, MasksHideTheirDescendantsOutsideTheirBoxes) {
    Canvas& c = canvas("canvas");
    element("below", c, {300, 300}, {400, 400});                     // 100..500 both ways
    GameObject& outer = element("outer", c, {300, 300}, {200, 200});  // 200..400
    auto& outerMask = outer.addComponent<RectMask2D>();
    // Counted from outer's corner at {200, 200}, the centre is {350, 300}, so y runs 200..400 as
    // in outer and the two boxes differ in x only.
    GameObject& inner = element("inner", *outer.getComponent<RectTransform>(), {150, 100}, {200, 200});  // x 250..450
    auto& innerMask = inner.addComponent<RectMask2D>();
    // The centre is {350, 300} again, giving x 50..650 and y 0..600, which holds all the test
    // points.
    element("leaf", *inner.getComponent<RectTransform>(), {100, 100}, {600, 600});  // covers the screen

    struct Case {
        const char* name;
        Vec2 point;
        const char* bothMasks;
        const char* outerOnly;
        const char* noMask;
    };
    // At {220, 300} the inner mask hides leaf, and inner's box starts at 250, so outer's own image
    // answers. At {420, 300} outer's mask, ending at 400, cuts off inner and leaf together, which
    // leaves below.
    const Case cases[] = {
        {"inside both boxes", {300, 300}, "leaf", "leaf", "leaf"},
        {"inside the outer box only", {220, 300}, "outer", "leaf", "leaf"},
        {"inside the inner box only", {420, 300}, "below", "below", "leaf"},
        {"outside both", {480, 480}, "below", "below", "leaf"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        innerMask.setEnabled(true);
        outerMask.setEnabled(true);
        EXPECT_EQ(hitAt(k.point), k.bothMasks);
        innerMask.setEnabled(false);
        EXPECT_EQ(hitAt(k.point), k.outerOnly);
        outerMask.setEnabled(false);
        EXPECT_EQ(hitAt(k.point), k.noMask);
    }
}

TEST_F(EventSystemTest, PointerOverInterfaceTellsTheGameWhichTouchesToIgnore) {
    element("panel", canvas("canvas"));
    e.input().fingerDown(0, {100, 100});
    e.input().fingerDown(1, {400, 400});
    frame();
    const EventSystem& events = *EventSystem::current();
    EXPECT_TRUE(events.isPointerOverInterface(0));
    EXPECT_FALSE(events.isPointerOverInterface(1));
    EXPECT_FALSE(events.isPointerOverInterface(7));  // no such finger
    EXPECT_TRUE(events.isPointerOver({60, 60}));
}

TEST_F(EventSystemTest, OnlyTheFirstActiveEventSystemRoutesTouches) {
    EventSystem& first = *EventSystem::current();
    // If both event systems handled the touch, the one tap could be counted twice.
    EventSystem& second = e.createObject("second").addComponent<EventSystem>();
    Button& ok = button("ok", canvas("canvas"), {100, 100});
    auto& counter = e.createObject("counter").addComponent<ClickCounter>();
    ok.onClick.add(&counter, &ClickCounter::count);

    e.input().fingerDown(0, {100, 100});
    frame();
    e.input().fingerUp(0, {100, 100});
    frame();
    EXPECT_EQ(counter.clicks, 1);
    first.gameObject().setActive(false);
    EXPECT_EQ(EventSystem::current(), &second);
}

TEST_F(EventSystemTest, SliderFollowsThePointerWhileHeld) {
    Canvas& c = canvas("canvas");
    GameObject& track = element("track", c, {200, 300}, {200, 40});  // x from 100 to 300
    Slider& slider = track.addComponent<Slider>();
    // On a track from 100 to 300 the expected value is (x - 100) / 200 * 10: x 150 gives 2.5 and x
    // 250 gives 7.5, while x 500 would give 20 and is held at 10.
    slider.maxValue = 10;
    GameObject& fill = element("fill", *track.getComponent<RectTransform>());
    slider.fillRect = fill.getComponent<RectTransform>();

    struct Step {
        const char* name;
        enum { Down, Move, Up } kind;
        float x;
        float value;
    };
    // Each step starts from the state the last one left. The lift still moves the value, to 0. The
    // second touch lands at 400, off the track, so moving it to 200 must not give 5.
    const Step steps[] = {
        {"press a quarter along", Step::Down, 150, 2.5f},
        {"drag three quarters along", Step::Move, 250, 7.5f},
        {"drag past the end", Step::Move, 500, 10},
        {"lift over the start", Step::Up, 100, 0},
        {"a new touch elsewhere", Step::Down, 400, 0},
        {"moving over the slider afterwards", Step::Move, 200, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.kind == Step::Down) e.input().fingerDown(0, {s.x, 300});
        if (s.kind == Step::Move) e.input().fingerMove(0, {s.x, 300});
        if (s.kind == Step::Up) e.input().fingerUp(0, {s.x, 300});
        frame();
        EXPECT_FLOAT_EQ(slider.value(), s.value);
        EXPECT_FLOAT_EQ(fill.getComponent<RectTransform>()->anchorMax.x, s.value / 10);
    }
}

TEST_F(EventSystemTest, HitBoxesFollowEveryChangeAtOnce) {
    Canvas& c = canvas("canvas");
    GameObject& panel = element("panel", c, {100, 100}, {100, 100});
    auto& panelBox = *panel.getComponent<RectTransform>();
    // The panel itself no longer answers, so the child serves as a probe for where the panel's box
    // is.
    panel.getComponent<Image>()->raycastTarget = false;
    element("child", panelBox, {50, 50}, {20, 20});  // at the panel's centre
    EXPECT_EQ(hitAt({100, 100}), "child");

    panelBox.anchoredPosition = {300, 100};
    EXPECT_EQ(hitAt({100, 100}), "nothing") << "the moved parent took the child along";
    EXPECT_EQ(hitAt({300, 100}), "child");
    // The centre stays at {300, 100}, so the lower-left corner goes from {250, 50} to {150, -50}
    // and the child, 50 from it each way, to {200, 0}.
    panelBox.sizeDelta = {300, 300};
    EXPECT_EQ(hitAt({300, 100}), "nothing") << "grown about its centre, the parent moved its corner and the child";
    EXPECT_EQ(hitAt({200, 0}), "child");
    panelBox.sizeDelta = {100, 100};
    // The child is at the panel's centre and keeps its place, but its 20 units become 60: x
    // 270..330 and y 70..130 hold {325, 125}.
    panel.transform().setLocalScale({3, 3, 1});
    EXPECT_EQ(hitAt({300, 100}), "child");
    EXPECT_TRUE(EventSystem::current()->isPointerOver({325, 125})) << "scaled up with its parent";
    panel.transform().setLocalScale({1, 1, 1});
    EXPECT_FALSE(EventSystem::current()->isPointerOver({325, 125}));
    c.scaleFactor = 2;
    EXPECT_EQ(hitAt({600, 200}), "child") << "the canvas's scale";
    c.scaleFactor = 1;
    e.screen().setSize(1080, 960);
    EXPECT_EQ(hitAt({300, 100}), "child") << "anchored to the lower-left corner, the screen's width changes nothing";
    e.screen().setSize(540, 960);

    GameObject& late = element("late", c, {300, 100}, {10, 10});
    EXPECT_EQ(hitAt({300, 100}), "late") << "a later sibling, added after the last ask";
    // The local values stay, so {300, 100} now counts from the panel's corner at {250, 50} and
    // late lands on {550, 150}, the point spelled out below.
    late.transform().setParentKeepLocal(&panel.transform());
    EXPECT_EQ(hitAt({300, 100}), "child") << "moved under the panel, before the child";
    EXPECT_EQ(hitAt({300 - 50 + 300, 100 - 50 + 100}), "late");
    e.destroy(late);
    EXPECT_EQ(hitAt({300 - 50 + 300, 100 - 50 + 100}), "nothing") << "destroyed, even before it goes";
    frame();
    EXPECT_EQ(hitAt({300 - 50 + 300, 100 - 50 + 100}), "nothing");
    panel.addComponent<RectMask2D>();
    EXPECT_EQ(hitAt({300, 100}), "child") << "inside the new mask";
    // The panel's corner is now {295, 95} and the child's centre {345, 145}, while the mask ends
    // at x 305. Without the mask the child would be hit there.
    panelBox.sizeDelta = {10, 10};
    EXPECT_EQ(hitAt({300 - 5 + 50, 100 - 5 + 50}), "nothing") << "the child lies outside its shrunk mask";

    GameObject& doomed = element("doomed", c, {450, 800}, {50, 50});
    doomed.getComponent<Image>()->raycastTarget = false;
    GameObject& moved = element("moved", c, {450, 800}, {10, 10});
    EXPECT_EQ(hitAt({450, 800}), "moved");
    // The order matters: the object is already being destroyed when it becomes a parent. Counted
    // from its corner at {425, 775}, moved would otherwise be found at {875, 1575}.
    e.destroy(doomed);
    moved.transform().setParentKeepLocal(&doomed.transform());
    EXPECT_EQ(hitAt({425 + 450, 775 + 800}), "nothing") << "moved under an object being destroyed, it goes with it";
}
