/*
 * Keeps a field's text, its hold on the keyboard and its two widgets in step. Each update first
 * notices text input that has ended, then lets new touches give or take the keyboard, and only
 * then adds typed text. Typing goes through setText, so cleaning, the limit and the change event
 * apply to it as well.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/core/Unicode.h"
#include "engine/ui/EventSystem.h"

namespace quartet::engine {

namespace {

// The text cut to at most `limit` characters (0: no limit).
std::string within(std::string text, std::size_t limit) {
    if (limit == 0) return text;
    while (characterCount(text) > limit) dropLastCharacter(text);
    return text;
}

}  // namespace

void InputField::setText(std::string text) {
    // Cleaning comes first, so characters that are taken out do not count towards the limit.
    text = within(cleanUtf8(text), characterLimit);
    // Compared after the cut: with a limit of 3, typing d after abc gives abc again and calls no
    // listener.
    if (text == text_) return;
    text_ = std::move(text);
    show();
    onValueChanged.invoke();
}

void InputField::activate() {
    if (focused_) return;
    focused_ = true;
    Engine::current().input().startTextInput();
    show();
}

void InputField::deactivate() {
    if (!focused_) return;
    focused_ = false;
    Engine::current().input().stopTextInput();
    show();
}

void InputField::onEnable() { show(); }

void InputField::onDisable() { deactivate(); }

void InputField::update() {
    // The backend ended text input: the player closed the keyboard.
    if (focused_ && !Engine::current().input().textInputActive()) {
        // Text input is already over, so this does not go through deactivate(), which would stop
        // it again.
        focused_ = false;
        show();
    }
    followPresses();
    if (focused_) type();
}

void InputField::followPresses() {
    const EventSystem* events = EventSystem::current();
    if (!events) return;
    for (const Touch& touch : Engine::current().input().touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        if (holds(events->raycast(touch.position))) activate();
        else deactivate();
    }
}

bool InputField::holds(const GameObject* hit) const {
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &gameObject()) return true;
    return false;
}

void InputField::type() {
    const Input& input = Engine::current().input();
    std::string text = text_;
    // Backspace acts before the typed text is added, so it removes a character the field already
    // held.
    if (input.getKeyDown(Key::Backspace)) dropLastCharacter(text);
    text += input.typedText();
    setText(std::move(text));
    // Comes last, so text typed in the same frame as Enter is kept.
    if (input.getKeyDown(Key::Enter)) deactivate();
}

void InputField::show() {
    if (Text* shown = textComponent.get()) shown->text = focused_ ? text_ + CARET : text_;
    if (Text* hint = placeholder.get()) hint->gameObject().setActive(text_.empty() && !focused_);
}

}  // namespace quartet::engine
