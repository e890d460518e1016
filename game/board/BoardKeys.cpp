/*
 * Turns a desktop key press into a click on a button that is showing, so keys and taps run the
 * same handlers. One press is offered to the decline, pause and resume buttons in that order. It
 * stops at the first one that shows.
 */
#include "game/board/BoardKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "game/menu/GFWUIManager.h"
#include "game/scenes/ReviewPanelLayout.h"

namespace quartet {

void BoardKeys::update() {
    if (engine::engine().application().platform() != engine::Platform::Desktop) return;
    const engine::Input& input = engine::input();
    const bool escape = input.getKeyDown(engine::Key::Back);
    if (!escape && !input.getKeyDown(engine::Key::Space)) return;
    // Space never reaches the decline button; it only pauses and resumes.
    if (engine::Button* decline = escape ? shownDecline() : nullptr) {
        decline->click();
        return;
    }
    // Resume is tried only when pause was not showing; otherwise one press could pause and resume
    // in the same frame.
    if (!pressShown(pauseButton)) pressShown(resumeButton);
}

// The revive offer's decline button, once its countdown has revealed it.
engine::Button* BoardKeys::shownDecline() {
    const GFWUIManager* ui = GFWUIManager::instance;
    engine::GameObject* decline = ui ? engine::descendant(ui->ReviewPanel.get(), ReviewPanelLayout::DECLINE.path) : nullptr;
    return engine::shown(decline) ? decline->getComponent<engine::Button>() : nullptr;
}

bool BoardKeys::pressShown(const engine::ComponentRef<engine::Button>& button) {
    if (!engine::shown(button)) return false;
    button->click();
    return true;
}

}  // namespace quartet
