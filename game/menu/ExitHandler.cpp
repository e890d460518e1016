/*
 * Turns a press of the back key into one step back. handleBack() tries what may be open in a fixed
 * order and stops at the first that takes the press; the exit panel comes up only when none does,
 * and quitting waits for ExitYes().
 */
#include "game/menu/ExitHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "game/board/Home.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/SettingsScreen.h"
#include "game/menu/UnlockConfirmation.h"

namespace quartet {

namespace {

using engine::setShown;
using engine::shown;

// Phones have a back key; the desktop maps Escape to it. Headless runs have neither.
bool hasBackKey() {
    const engine::Platform platform = engine::engine().application().platform();
    return platform == engine::Platform::Android || platform == engine::Platform::Desktop;
}

}  // namespace

void ExitHandler::update() {
    if (hasBackKey() && engine::input().getKeyDown(engine::Key::Back)) handleBack();
}

void ExitHandler::handleBack() {
    engine::log("back");
    if (Home::instance) return;
    engine::log("else exit");
    GFWUIManager* ui = GFWUIManager::instance;
    // A true from Back() means the press is used up, so nothing further down reacts to it.
    if (SettingsScreen::instance && SettingsScreen::instance->Back()) return;
    if (ui && ui->unlockConfirmation && ui->unlockConfirmation->Back()) return;
    if (ui && (shown(ui->InfoPanel) || shown(ui->ShopPanel))) {
        setShown(ui->InfoPanel, false);
        setShown(ui->ShopPanel, false);
    } else if (ui && shown(ui->GameOverPanel)) {
        // Until adCompleted is set the press is swallowed: the result stays and the exit panel
        // does not open over it.
        if (!ui->adCompleted) return;
        ui->CloseResult();
    } else {
        setShown(exitPanel, true);
    }
    engine::log("var == 1 condn");
}

void ExitHandler::ExitYes() { engine::engine().application().quit(); }

void ExitHandler::ExitNo() { setShown(exitPanel, false); }

}  // namespace quartet
