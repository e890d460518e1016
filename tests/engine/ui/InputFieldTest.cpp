/*
 * Plays a user at a text field through the headless driver: taps, typed text and keys go in,
 * engine steps run, and the tests compare the field's text, the shown text, the focus and whether
 * text input is active. A tap on the field starts focus and text input together; Enter, a press
 * elsewhere, hiding the field or stopping text input ends both. The field's text and the shown
 * text differ while the field has the focus, because the caret is added to the shown one.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;

namespace {

class ChangeCounter : public Component {
public:
    int changes = 0;
    void count() { ++changes; }
};

// Screen 540 x 960 at scale 1: the field's box is x 70..470, y 800..880; below it lies a plain image.
struct InputFieldTest : ::testing::Test {
    Engine e;
    // Built from the engine, so it must stay declared after it: members are initialised in this
    // order.
    HeadlessDriver driver{e};
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* hint = nullptr;
    ChangeCounter* changes = nullptr;
    const Vec2 onField{270, 840};
    const Vec2 elsewhere{270, 300};

    void SetUp() override {
        e.scenes().registerScene("Main", [](Scene&) {});
        driver.loadScene("Main");
        e.createObject("EventSystem").addComponent<EventSystem>();
        GameObject& canvas = e.createObject("canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        box("backdrop", canvas, {0, 0}, {540, 960});
        // Anchors are left at their defaults here, so positions count from the parent's centre:
        // 480 + 360 puts the field's centre at y 840.
        GameObject& holder = box("field", canvas, {0, 360}, {400, 80});
        field = &holder.addComponent<InputField>();
        shown = &box("text", holder, {0, 0}, {400, 80}).addComponent<Text>();
        shown->raycastTarget = false;
        hint = &box("hint", holder, {0, 0}, {400, 80}).addComponent<Text>();
        hint->text = "Search";
        field->textComponent = shown;
        field->placeholder = hint;
        changes = &holder.addComponent<ChangeCounter>();
        field->onValueChanged.add(changes, &ChangeCounter::count);
        driver.step();
    }
    GameObject& box(const char* name, GameObject& parent, Vec2 position, Vec2 size) {
        GameObject& o = e.createObject(name, &parent.transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        // The two text boxes get a Text from SetUp instead of an image.
        if (std::string(name) != "text" && std::string(name) != "hint") o.addComponent<Image>();
        return o;
    }
    void tap(Vec2 at) {
        driver.tap(0, at);
        driver.run(2);
    }
    void type(const std::string& text) {
        driver.typeText(text);
        driver.step();
    }
    void press(Key key) {
        driver.pressKey(key);
        driver.run(2);
    }
};

}  // namespace

TEST_F(InputFieldTest, APressGivesTheKeyboardAndTypedTextInAnyScriptIsAppended) {
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(hint->gameObject().activeSelf()) << "the placeholder stands in for an empty text";
    tap(onField);
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(e.input().textInputActive()) << "the backend is asked for the keyboard";
    EXPECT_EQ(shown->text, InputField::CARET);
    EXPECT_FALSE(hint->gameObject().activeSelf());
    type("Straße ");
    type("東京\t");
    EXPECT_EQ(field->text(), "Straße 東京") << "a tab is no text";
    EXPECT_EQ(shown->text, std::string("Straße 東京") + InputField::CARET);
    press(Key::Backspace);
    EXPECT_EQ(field->text(), "Straße 東") << "Backspace takes the whole last character";
    // Two typed pieces and one Backspace, each a single change whatever its length. Gaining the
    // focus and showing the caret do not count.
    EXPECT_EQ(changes->changes, 3);
    press(Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(e.input().textInputActive());
    EXPECT_EQ(shown->text, "Straße 東");
}

TEST_F(InputFieldTest, TheKeyboardGoesBackOnAPressElsewhereOnHidingOrWhenTheBackendEndsIt) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"a press elsewhere", [&] { tap(elsewhere); }},
        {"the field hidden",
         [&] {
             // No step runs between hiding and showing, so hiding itself must end the focus and
             // showing must not bring it back.
             field->gameObject().setActive(false);
             field->gameObject().setActive(true);
         }},
        {"the backend ends text input",
         [&] {
             // Text input is stopped at the input, not through the field; the step that follows
             // lets the field notice.
             e.input().stopTextInput();
             driver.step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tap(onField);
        ASSERT_TRUE(field->isFocused());
        c.end();
        EXPECT_FALSE(field->isFocused());
        EXPECT_FALSE(e.input().textInputActive());
        type("lost");
        EXPECT_EQ(field->text(), "") << "nothing is typed into a field without the keyboard";
    }
}

TEST_F(InputFieldTest, TextIsKeptWithinTheLimitWhetherTypedOrSet) {
    field->characterLimit = 4;
    tap(onField);
    // The limit counts characters, not bytes: the four that are kept already take eight bytes in
    // UTF-8, and the fifth is dropped.
    type("ab東京😀");
    EXPECT_EQ(field->text(), "ab東京");
    press(Key::Backspace);
    type("x\n");
    EXPECT_EQ(field->text(), "ab東x");
    const int before = changes->changes;
    field->setText("ab東x");
    EXPECT_EQ(changes->changes, before) << "setting the same text is no change";
    // The control character goes before the limit is applied: if it counted, the text would end at
    // "too" without the space. Cleaning and cutting still make a single change.
    field->setText("\x01too long\xFF");
    EXPECT_EQ(field->text(), "too ");
    EXPECT_EQ(changes->changes, before + 1);
}
