/*
 * Keeps a running count of waits that decides whether the overlay is up, and runs the toast's
 * timer as a routine beside it.
 */
#include "game/menu/Loading.h"

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/Text.h"
#include "game/scenes/ToastLayout.h"

namespace quartet {

namespace {
constexpr double TOAST_SECONDS = 1.0;
}

void Loading::awake() {
    bindInstance(instance);
    // Kept now because the first Tell overwrites the scene's words, and Load needs them back.
    if (loadingText) idleText_ = loadingText->text;
}

void Loading::Load(int load) {
    loadCount += load;
    if (loadingPanel) loadingPanel->setActive(loadCount > 0);
    // Two overlapping waits count 1, 2, 1, 0, and the words return only at the end. The count is
    // not clamped, so a raise needs exactly one matching lowering.
    if (loadCount <= 0) Tell(idleText_);
}

void Loading::Tell(const std::string& text) {
    if (loadingText) loadingText->text = text;
}

void Loading::Pop(int, const std::string& text) {
    if (!popup) return;
    popup->setActive(true);
    if (engine::GameObject* label = engine::descendant(popup.get(), ToastLayout::TEXT.path))
        if (auto* t = label->getComponent<engine::Text>()) t->text = text;
    startRoutine(hideToast());
}

engine::Routine Loading::hideToast() {
    co_await engine::wait(TOAST_SECONDS);
    if (popup) popup->setActive(false);
}

}  // namespace quartet
