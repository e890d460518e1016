#include "game/board/ExitHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "game/board/Home.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/MySongs.h"
#include "game/menu/PracticeScreen.h"
#include "game/menu/SettingsScreen.h"
#include "game/menu/UnlockConfirmation.h"

namespace quartet {

namespace {

using engine::setShown;
using engine::shown;

// Phones have a back key; the desktop maps Escape to it, a browser its back. Headless runs have none.
bool hasBackKey() { return engine::engine().application().platform() != engine::Platform::Headless; }

// A page has no quit: a back with nothing left to close goes to the browser's history instead of the prompt.
bool backLeavesThePage() { return engine::engine().application().platform() == engine::Platform::Browser; }

}  // namespace

void ExitHandler::update() {
    if (hasBackKey() && engine::input().getKeyDown(engine::Key::Back)) handleBack();
}

void ExitHandler::handleBack() {
    engine::log("back");
    if (Home::instance) return;
    engine::log("else exit");
    GFWUIManager* ui = GFWUIManager::instance;
    if (SettingsScreen::instance && SettingsScreen::instance->Back()) return;
    if (PracticeScreen::instance && PracticeScreen::instance->Back()) return;
    if (ui && ui->unlockConfirmation && ui->unlockConfirmation->Back()) return;
    if (MySongs::instance && MySongs::instance->Back()) return;
    if (ui && (shown(ui->InfoPanel) || shown(ui->ShopPanel))) {
        setShown(ui->InfoPanel, false);
        setShown(ui->ShopPanel, false);
    } else if (ui && shown(ui->GameOverPanel)) {
        if (!ui->adCompleted) return;
        ui->CloseResult();
    } else if (backLeavesThePage()) {
        engine::engine().application().passBack();
    } else {
        setShown(exitPanel, true);
    }
    engine::log("var == 1 condn");
}

void ExitHandler::ExitYes() { engine::engine().application().quit(); }

void ExitHandler::ExitNo() { setShown(exitPanel, false); }

}  // namespace quartet
