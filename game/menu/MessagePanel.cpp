/*
 * Shows a text to the player and, on Retry, has GFWDataManager load the catalogue again.
 */
#include "game/menu/MessagePanel.h"

#include "game/menu/GFWDataManager.h"

namespace quartet {

void MessagePanel::awake() { bindInstance(instance); }

void MessagePanel::Show(const std::string& message) {
    if (messageText) messageText->text = message;
    if (panel) panel->setActive(true);
}

void MessagePanel::Retry() {
    // Hidden before the reload starts, so a message shown during it stays up.
    if (panel) panel->setActive(false);
    if (GFWDataManager::instance) GFWDataManager::instance->LoadServerData();
}

}  // namespace quartet
