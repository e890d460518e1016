#include "game/board/BoardKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "game/board/GameButton.h"
#include "game/menu/GFWUIManager.h"
#include "game/scenes/ReviewPanelLayout.h"

namespace quartet {

void BoardKeys::update() {
    if (engine::engine().application().platform() != engine::Platform::Desktop) return;
    if (retryPressed()) {
        retry();
        return;
    }
    const engine::Input& input = engine::input();
    const bool escape = input.getKeyDown(engine::Key::Back);
    if (!escape && !input.getKeyDown(engine::Key::Space)) return;
    if (engine::Button* decline = escape ? shownDecline() : nullptr) {
        decline->click();
        return;
    }
    if (!pressShown(pauseButton)) pressShown(resumeButton);
}

// The revive offer's decline button, once its countdown has revealed it.
engine::Button* BoardKeys::shownDecline() {
    const GFWUIManager* ui = GFWUIManager::instance;
    engine::GameObject* decline = ui ? engine::descendant(ui->ReviewPanel.get(), ReviewPanelLayout::DECLINE.path) : nullptr;
    return engine::shown(decline) ? decline->getComponent<engine::Button>() : nullptr;
}

bool BoardKeys::retryPressed() {
    const engine::Input& input = engine::input();
    return input.charactersDown().find('R') != std::string::npos && input.laneKeys().laneOf('R') < 0;
}

bool BoardKeys::pressShown(const engine::ComponentRef<engine::Button>& button) {
    if (!engine::shown(button)) return false;
    button->click();
    return true;
}

// Only where the pause button or panel would let the player leave the run: never over a revive
// offer, its resume tile or a countdown.
void BoardKeys::retry() {
    if (pressShown(retryButton)) return;
    if (engine::shown(pauseButton) && GameButton::instance) GameButton::instance->Retry();
}

}  // namespace quartet
