/*
 * Hands the configured text to the system's share sheet from a routine, and opens a store address
 * built from the game's own identifier.
 */
#include "game/menu/share.h"

#include "engine/core/Engine.h"
#include "game/menu/Loading.h"

namespace quartet {

namespace {
constexpr const char* CHOOSER_TITLE = "Share Via";
constexpr const char* STORE_PAGE = "/store/apps/details?id=";
constexpr const char* COPIED_TOAST = "Link copied";
}  // namespace

void share::OnAndroidTextSharingClick() { startRoutine(ShareText()); }

void share::OniOSTextSharingClick() {}

engine::Routine share::ShareText() {
    co_await engine::endOfFrame();
    // Read after the wait, so a text set earlier in the frame is used; without apiData the share
    // goes ahead with an empty text.
    const std::string text = apiData ? apiData->shareURL : std::string();
    const engine::ShareOutcome outcome = engine::engine().systemFunctions().shareText(CHOOSER_TITLE, text, text);
    // Without a share sheet the text lands on the clipboard; the player is told so.
    if (outcome == engine::ShareOutcome::CopiedToClipboard && Loading::instance) Loading::instance->Pop(0, COPIED_TOAST);
}

void share::RateUs() {
    engine::Engine& e = engine::engine();
    // The path brings its own leading slash, hence storeAddress must end without one.
    e.systemFunctions().openUrl(storeAddress + STORE_PAGE + e.application().identifier());
}

}  // namespace quartet
