/*
 * Tests which button the keyboard works on and what each key does to it. Keys go to the input and
 * a frame runs, in which the event system's keyboard focus finds the topmost shown panel, falls
 * back to its default button where needed, and moves or presses. Focus and ring are separate: a
 * button can have the focus with no ring showing, until a key brings the ring out, and a finger
 * hides it again. Buttons count their clicks by name, so a test can tell a move from a press.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace quartet::engine;

namespace {

// Screen 540 x 960 at scale 1: canvas units are pixels, elements placed by their centre from the lower left.
struct KeyboardFocusTest : ::testing::Test {
    Engine e;
    EventSystem* events = nullptr;
    // An entry appears at a button's first click, so an empty map means that nothing was pressed.
    // Reading with [] adds an entry too, so check empty() before that.
    std::map<std::string, int> clicks;

    void SetUp() override {
        e.scenes().registerScene("Main", [](Scene&) {});
        e.scenes().loadScene("Main");
        e.settle();
        e.screen().setSize(540, 960);
        events = &e.createObject("EventSystem").addComponent<EventSystem>();
    }
    Canvas& canvas(const char* name, int sortingOrder = 0) {
        Canvas& c = e.createObject(name).addComponent<Canvas>();
        c.sortingOrder = sortingOrder;
        return c;
    }
    GameObject& element(const std::string& name, Transform& parent, Vec2 centre, Vec2 size) {
        GameObject& o = e.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        o.addComponent<Image>();
        return o;
    }
    // A panel filling the screen that the keyboard works in.
    FocusScope& panel(const std::string& name, Component& parent) {
        return element(name, parent.transform(), {270, 480}, {540, 960}).addComponent<FocusScope>();
    }
    Button& button(const std::string& name, Component& parent, Vec2 centre, Vec2 size = {100, 60}) {
        Button& b = element(name, parent.transform(), centre, size).addComponent<Button>();
        // The name is captured by copy, since the parameter may be gone by the time of a click.
        b.onClick.add(&b, [this, name] { ++clicks[name]; });
        return b;
    }
    void frame() { e.runFrame(1.0 / 60); }
    void press(Key key) {
        // Down and up each get a frame, so the key is free again and can be pressed twice running.
        e.input().keyDown(key);
        frame();
        e.input().keyUp(key);
        frame();
    }
    std::string focused() const {
        const Button* b = events->keyboard().focused();
        return b ? b->gameObject().name() : "none";
    }
};

// A card of two rows: [Minus] [Plus] over a wide [Done], with [Close] at the top right.
struct CardFocus : KeyboardFocusTest {
    FocusScope* card = nullptr;
    void SetUp() override {
        KeyboardFocusTest::SetUp();
        Canvas& c = canvas("Canvas");
        card = &panel("Card", c);
        // Tab follows this order of creation, Close, Minus, Plus, Done, and wraps round;
        // reordering the buttons changes the expected steps.
        button("Close", *card, {480, 900});
        button("Minus", *card, {150, 600});
        button("Plus", *card, {390, 600});
        card->defaultButton = &button("Done", *card, {270, 300}, {400, 80});
        // The focus is on the default button once this frame has run.
        frame();
    }
};

}  // namespace

TEST_F(CardFocus, StartsOnTheDefaultAndTheArrowsGoToTheNearestButtonThatWay) {
    EXPECT_EQ(focused(), "Done");
    EXPECT_FALSE(events->keyboard().visible()) << "no key pressed yet";
    EXPECT_EQ(events->keyboard().ring(), nullptr);
    press(Key::Up);
    EXPECT_EQ(focused(), "Done") << "the first key shows the focus where it is";
    EXPECT_TRUE(events->keyboard().visible());
    EXPECT_EQ(events->keyboard().ring(), events->keyboard().focused()->getComponent<RectTransform>());
    struct Step {
        Key key;
        const char* to;
    };
    // Up from Done finds Minus and Plus equally far, 120 to either side and 300 up, and the
    // earlier one is expected. Right from Plus stays, as Close is 90 to the right but 300 up; Left
    // from Done stays too, with Minus 120 to the left and 300 up. Tab from Done wraps to Close,
    // and ShiftTab goes back the same way.
    const Step steps[] = {{Key::Up, "Minus"},  {Key::Right, "Plus"}, {Key::Right, "Plus"},    {Key::Up, "Close"},     {Key::Down, "Plus"},
                          {Key::Down, "Done"}, {Key::Left, "Done"},  {Key::Tab, "Close"},     {Key::Tab, "Minus"},    {Key::Tab, "Plus"},
                          {Key::Tab, "Done"},  {Key::Tab, "Close"},  {Key::ShiftTab, "Done"}, {Key::ShiftTab, "Plus"}};
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(focused(), s.to) << "after key " << static_cast<int>(s.key);
    }
    EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
    press(Key::Enter);
    EXPECT_EQ(clicks["Plus"], 1) << "Return presses the focused button";
    // A click on another button would have added a second entry.
    EXPECT_EQ(clicks.size(), 1u);
}

// A panel that moves a value with Left and Right (a scrubber) keeps them: only Up, Down and Tab move its focus.
TEST_F(CardFocus, APanelThatTakesLeftAndRightMovesItsFocusOnlyUpDownAndByTab) {
    card->takesLeftAndRight = true;
    // Spent on showing the focus, which stays on Done; the steps start from there.
    press(Key::Up);
    const std::pair<Key, const char*> steps[] = {{Key::Up, "Minus"}, {Key::Right, "Minus"}, {Key::Left, "Minus"}, {Key::Tab, "Plus"},
                                                 {Key::Left, "Plus"}, {Key::Down, "Done"}};
    for (auto [key, to] : steps) {
        press(key);
        EXPECT_EQ(focused(), to) << "after key " << static_cast<int>(key);
    }
}

TEST_F(CardFocus, ReturnPressesTheDefaultEvenBeforeTheFocusShows) {
    // Unlike an arrow key, Enter is not used up by showing the focus.
    press(Key::Enter);
    EXPECT_EQ(clicks["Done"], 1);
}

TEST_F(CardFocus, AFingerHidesTheRingAndAKeyBringsItBack) {
    press(Key::Down);
    ASSERT_TRUE(events->keyboard().visible());
    // The point is on the card but on none of its buttons, so the touch affects the ring without
    // clicking.
    e.input().fingerDown(0, {10, 10});
    frame();
    e.input().fingerUp(0, {10, 10});
    frame();
    EXPECT_FALSE(events->keyboard().visible());
    EXPECT_EQ(events->keyboard().ring(), nullptr);
    EXPECT_EQ(focused(), "Done") << "the focus stays where it was";
}

TEST_F(CardFocus, AHiddenOrDisabledFocusGoesBackToTheDefaultAndAReopenedPanelStartsThere) {
    // The first Tab just shows the focus on Done; the second wraps to Close.
    press(Key::Tab);
    press(Key::Tab);
    ASSERT_EQ(focused(), "Close");
    events->keyboard().focused()->gameObject().setActive(false);
    frame();
    EXPECT_EQ(focused(), "Done");
    press(Key::Up);
    ASSERT_EQ(focused(), "Minus");
    events->keyboard().focused()->interactable = false;
    frame();
    EXPECT_EQ(focused(), "Done") << "a button that cannot be pressed takes no focus";
    // Minus is disabled now, so the key that reached it before goes to Plus, the other button
    // equally far up.
    press(Key::Up);
    EXPECT_EQ(focused(), "Plus");
    card->gameObject().setActive(false);
    frame();
    EXPECT_EQ(focused(), "none") << "no panel, no focus";
    card->gameObject().setActive(true);
    frame();
    // Not Plus, which had the focus when the panel was hidden.
    EXPECT_EQ(focused(), "Done");
}

TEST_F(CardFocus, APanelThatReadsTheKeysItselfKeepsItsFocusStill) {
    press(Key::Up);
    press(Key::Up);
    ASSERT_EQ(focused(), "Minus");
    // The focus must be kept, not cleared, so that the last Right starts from Minus.
    card->navigates = false;
    press(Key::Right);
    press(Key::Enter);
    EXPECT_EQ(focused(), "Minus");
    EXPECT_TRUE(clicks.empty());
    card->navigates = true;
    press(Key::Right);
    EXPECT_EQ(focused(), "Plus");
}

TEST_F(CardFocus, KeysTypedIntoATextFieldMoveAndPressNothing) {
    e.input().startTextInput();
    frame();
    press(Key::Up);
    // Written out instead of using press(), because text input has to end between key down and key
    // up: the release must not press Done either.
    e.input().keyDown(Key::Enter);
    frame();
    e.input().stopTextInput();  // as the field does when Enter reaches it
    e.input().keyUp(Key::Enter);
    frame();
    EXPECT_EQ(focused(), "Done");
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(events->keyboard().visible());
}

TEST_F(KeyboardFocusTest, TheTopmostShownPanelHasTheKeyboard) {
    Canvas& low = canvas("Low");
    Canvas& high = canvas("High", 5);
    FocusScope& over = panel("Over", high);
    over.defaultButton = &button("Over Button", over, {100, 100});
    FocusScope& earlier = panel("Earlier", low);
    button("Earlier Button", earlier, {100, 100});
    FocusScope& later = panel("Later", low);
    button("Later Button", later, {200, 200});
    frame();
    EXPECT_EQ(KeyboardFocus::topmostScope(), &over) << "a canvas drawn higher is on top";
    EXPECT_EQ(focused(), "Over Button");
    over.gameObject().setActive(false);
    frame();
    EXPECT_EQ(KeyboardFocus::topmostScope(), &later) << "within a canvas, the later in the hierarchy";
    EXPECT_EQ(focused(), "Later Button");
    FocusScope& inner = panel("Inner", earlier);
    button("Inner Button", inner, {300, 300});
    // Earlier and Inner are both still shown and fill the same area, so nesting alone decides
    // between them.
    later.gameObject().setActive(false);
    frame();
    EXPECT_EQ(KeyboardFocus::topmostScope(), &inner) << "a panel inside another is over it";
    EXPECT_EQ(focused(), "Inner Button");
    high.gameObject().setActive(true);
    over.gameObject().setActive(true);
    low.gameObject().setActive(false);
    frame();
    EXPECT_EQ(KeyboardFocus::topmostScope(), &over);
}

TEST_F(KeyboardFocusTest, WithNoPanelReturnPressesTheFocusTheGameSets) {
    Canvas& c = canvas("Canvas");
    // No panel means no default button, so the first Enter finds no focus until the game sets one
    // with focus().
    Button& row = button("Row", c, {270, 480});
    GameObject& frameObject = element("Row Frame", c.transform(), {270, 480}, {500, 120});
    row.focusFrame = frameObject.getComponent<RectTransform>();
    frame();
    press(Key::Enter);
    EXPECT_TRUE(clicks.empty()) << "nothing has the focus";
    events->keyboard().focus(&row);
    // Brings out the ring; with a single button the focus has nowhere else to go.
    press(Key::Down);
    press(Key::Enter);
    EXPECT_EQ(clicks["Row"], 1);
    EXPECT_EQ(events->keyboard().ring(), frameObject.getComponent<RectTransform>()) << "the ring goes round the button's frame";
}
