/*
 * Holds an unlock as a callback between the question and its answer. Asking stores it and shows
 * the panel; confirming runs it, while cancelling or the back key drops it. With the question
 * turned off in the settings, the callback runs at once and the panel stays out of it.
 */
#include "game/menu/UnlockConfirmation.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Hierarchy.h"
#include "engine/ui/Image.h"
#include "game/menu/PlayerSettings.h"
#include "game/scenes/Palette.h"

namespace quartet {

void UnlockConfirmation::ask(const std::string& song, int price, std::function<void()> unlock) {
    if (!PlayerSettings::confirmUnlocks()) {
        unlock();
        return;
    }
    // A new question replaces a callback still waiting, which then never runs.
    unlock_ = std::move(unlock);
    dontAsk_ = false;
    if (messageText) messageText->text = fmt::format("Unlock \"{}\" for {} gems?", song, price);
    showDontAsk();
    if (panel) panel->setActive(true);
}

void UnlockConfirmation::Confirm() {
    if (panel) panel->setActive(false);
    // The switch is stored only here, so flipping it and then cancelling changes no setting.
    if (dontAsk_) PlayerSettings::setConfirmUnlocks(false);
    // Taken out first: the unlock may ask again before it returns.
    std::function<void()> unlock = std::exchange(unlock_, nullptr);
    // Empty when nothing is waiting, as on a second press.
    if (unlock) unlock();
}

void UnlockConfirmation::Cancel() {
    if (panel) panel->setActive(false);
    unlock_ = nullptr;
}

bool UnlockConfirmation::Back() {
    if (!engine::shown(panel)) return false;
    Cancel();
    return true;
}

void UnlockConfirmation::ToggleDontAsk() {
    dontAsk_ = !dontAsk_;
    showDontAsk();
}

void UnlockConfirmation::showDontAsk() {
    engine::GameObject* toggle = dontAskToggle.get();
    if (!toggle) return;
    if (auto* image = toggle->getComponent<engine::Image>()) image->color = dontAsk_ ? scenes::palette::ACCENT : scenes::palette::PLATE;
    if (engine::GameObject* label = engine::descendant(toggle, {0}))
        if (auto* text = label->getComponent<engine::Text>()) text->text = dontAsk_ ? "On" : "Off";
}

}  // namespace quartet
