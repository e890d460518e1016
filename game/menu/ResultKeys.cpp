/*
 * Turns a desktop press of R into a click on the result panel's replay button, found through the
 * menu manager on each update.
 */
#include "game/menu/ResultKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/Button.h"
#include "game/menu/GFWUIManager.h"
#include "game/scenes/ResultPanelLayout.h"

namespace quartet {

void ResultKeys::update() {
    if (engine::engine().application().platform() != engine::Platform::Desktop) return;
    if (engine::input().charactersDown().find('R') == std::string::npos) return;
    const GFWUIManager* ui = GFWUIManager::instance;
    engine::GameObject* retry = ui ? engine::descendant(ui->GameOverPanel.get(), ResultPanelLayout::REPLAY.path) : nullptr;
    // shown also has to turn away a null retry, which is what a missing manager gives.
    if (!engine::shown(retry)) return;
    if (auto* button = retry->getComponent<engine::Button>()) button->click();
}

}  // namespace quartet
