/*
 * Counts waits to show or hide the overlay, and runs a separate toast that a timed routine hides
 * again.
 */
#include "game/menu/Loading.h"

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/Text.h"
#include "game/layouts/ToastLayout.h"

namespace quartet {

namespace {
constexpr double TOAST_SECONDS = 1.0;
}

void Loading::awake() {
    bindInstance(instance);
    if (loadingText) idleText_ = loadingText->text;
}

void Loading::Load(int load) {
    loadCount += load;
    if (loadingPanel) loadingPanel->setActive(loadCount > 0);
    // Two waits raise the count to 2; the first -1 leaves 1 and the text stays, the second brings
    // the scene's words back for the next wait.
    if (loadCount <= 0) Tell(idleText_);
}

void Loading::Tell(const std::string& text) {
    if (loadingText) loadingText->text = text;
}

void Loading::Pop(int, const std::string& text) {
    if (!popup) return;
    showToast(text);
    startRoutine(hideToast(TOAST_SECONDS));
}

void Loading::Notify(const std::string& text) {
    if (!popup) return;
    // The earlier notice's timer must stop first: if that notice were 4 seconds old, its timer
    // would hide this one after 1.
    stopRoutine(notice_);
    showToast(text);
    notice_ = startRoutine(hideToast(NOTICE_SECONDS));
}

void Loading::showToast(const std::string& text) {
    popup->setActive(true);
    if (engine::GameObject* label = engine::descendant(popup.get(), ToastLayout::TEXT.path))
        if (auto* t = label->getComponent<engine::Text>()) t->text = text;
}

engine::Routine Loading::hideToast(double seconds) {
    co_await engine::wait(seconds);
    if (popup) popup->setActive(false);
}

}  // namespace quartet
