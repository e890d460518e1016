#pragma once
// The question before gems are spent on an unlock: names the song and its price, with Unlock,
// Cancel and a "Don't ask again" switch that, taken with Unlock, stops the question for good (the
// settings panel turns it back on). Nothing is spent until Unlock is pressed.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace quartet {

class UnlockConfirmation : public engine::Component {
public:
    engine::ObjectRef panel;                         // scene: the question, hidden until asked
    engine::ComponentRef<engine::Text> messageText;  // scene: names the song and the price
    engine::ObjectRef dontAskToggle;                 // scene: the "Don't ask again" switch, its text its first child

    /// Runs the unlock at once when the player asked not to be asked, else shows the question and
    /// keeps the unlock for Unlock.
    void ask(const std::string& song, int price, std::function<void()> unlock);
    /// Hides the question and runs the kept unlock (storing "don't ask again" when it is on).
    void Confirm();
    /// Hides the question; nothing is spent.
    void Cancel();
    /// The back key: cancels the question when it shows; false when there was none.
    bool Back();
    /// Flips the "Don't ask again" switch.
    void ToggleDontAsk();

private:
    void showDontAsk();

    std::function<void()> unlock_;
    bool dontAsk_ = false;
};

}  // namespace quartet
