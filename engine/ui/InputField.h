#pragma once
// A one-line text field. A press on it (on its own graphic or one below it) gives it the keyboard:
// it asks the engine for text input (a phone shows its keyboard), appends what is typed up to its
// character limit, takes the last character back on Backspace, and gives the keyboard back on
// Enter, on a press anywhere else, when it is hidden, or when the backend ends text input (Escape
// on the desktop). Its text widget shows the text, with a caret while the field has the keyboard;
// the placeholder shows instead while the text is empty. onValueChanged is called after each
// change, typed or set.
#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"

namespace quartet::engine {

class InputField : public Component {
public:
    /// The caret shown after the text while the field has the keyboard.
    static constexpr const char* CARET = "|";

    /// Shows the text.
    ComponentRef<Text> textComponent;
    /// Shown, instead of the text, while the text is empty.
    ComponentRef<Text> placeholder;
    /// The most characters the text may have; 0 is no limit.
    std::size_t characterLimit = 0;
    /// Called after every change of the text.
    Event<> onValueChanged;

    /// What the field holds.
    const std::string& text() const { return text_; }
    /// Replaces the text (cut to the limit, control characters taken out); onValueChanged when it changed.
    void setText(std::string text);
    /// True while the field has the keyboard.
    bool isFocused() const { return focused_; }
    /// Gives the field the keyboard.
    void activate();
    /// Gives the keyboard back.
    void deactivate();

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void followPresses();
    void type();
    bool holds(const GameObject* hit) const;
    void show();

    std::string text_;
    bool focused_ = false;
};

}  // namespace quartet::engine
