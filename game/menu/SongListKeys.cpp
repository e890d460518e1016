#include "game/menu/SongListKeys.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/EventSystem.h"
#include "game/layouts/MenuRowLayout.h"
#include "game/menu/GFWUIManager.h"

namespace quartet {

void SongListKeys::update() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events || !rows || !listHasTheKeys()) return;
    const engine::Input& input = engine::input();
    if (input.getKeyDown(engine::Key::Tab) || input.getKeyDown(engine::Key::ShiftTab)) switchTab();
    if (above_ || (place_ == 0 && input.getKeyDown(engine::Key::Up))) {
        const bool wasAbove = static_cast<bool>(above_);
        moveAboveTheList(*events);
        if (above_) return;
        // Down from the buttons above lands on the first row, and goes no further in that frame.
        if (wasAbove) {
            focusRow(*events);
            return;
        }
    }
    const int count = rows->dataCount();
    const int moved = std::min(movedPlace(count), count - 1);
    if (moved != place_) {
        place_ = moved;
        scrollToFocus();
    }
    focusRow(*events);
    if (input.getKeyDown(engine::Key::Space)) pressRowButton(MenuRowLayout::PREVIEW);
    if (input.charactersDown().find('F') != std::string::npos) pressRowButton(MenuRowLayout::FAVOURITE);
}

void SongListKeys::focusRow(engine::EventSystem& events) {
    engine::GameObject* row = focusedRow();
    const engine::GameObject* gems = engine::descendant(row, MenuRowLayout::GEM_UNLOCK.path);
    // A locked row's play area does nothing: its Return asks to unlock it.
    const LayoutElement& pressed = engine::shown(gems) ? MenuRowLayout::GEM_UNLOCK : MenuRowLayout::PLAY_AREA;
    engine::GameObject* target = engine::descendant(row, pressed.path);
    events.keyboard().focus(target ? target->getComponent<engine::Button>() : nullptr);
}

// Above the list the arrows go to the nearest button; Down from the lowest goes back to the first row.
void SongListKeys::moveAboveTheList(engine::EventSystem& events) {
    const std::vector<engine::Button*> buttons = buttonsAbove();
    engine::Button* from = above_.get();
    if (!from) {
        // From the first row: the button above it, nearest its middle.
        engine::GameObject* area = engine::descendant(focusedRow(), MenuRowLayout::PLAY_AREA.path);
        engine::Button* row = area ? area->getComponent<engine::Button>() : nullptr;
        above_ = row ? engine::KeyboardFocus::nearestToward(*row, {0, 1}, buttons) : nullptr;
    } else if (std::find(buttons.begin(), buttons.end(), from) == buttons.end()) {
        above_ = nullptr;
    } else {
        using engine::Key;
        const engine::Input& input = engine::input();
        const std::pair<Key, engine::Vec2> arrows[] = {{Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
        for (auto [key, direction] : arrows) {
            if (!input.getKeyDown(key)) continue;
            engine::Button* next = engine::KeyboardFocus::nearestToward(*from, direction, buttons);
            if (next) above_ = next;
            else if (key == Key::Down) above_ = nullptr;
        }
    }
    if (above_) events.keyboard().focus(above_.get());
}

// The home's buttons outside the list.
std::vector<engine::Button*> SongListKeys::buttonsAbove() const {
    if (!home || !list) return {};
    std::vector<engine::Button*> buttons = engine::KeyboardFocus::buttonsIn(*home);
    const engine::Transform& viewport = list->transform();
    std::erase_if(buttons, [&](const engine::Button* b) {
        for (const engine::Transform* t = &b->transform(); t; t = t->parent())
            if (t == &viewport) return true;
        return false;
    });
    return buttons;
}

// The home's list, with nothing over it: no panel the keyboard works in, no board, no typing.
bool SongListKeys::listHasTheKeys() {
    const GFWUIManager* ui = GFWUIManager::instance;
    return ui && engine::shown(ui->HomePanel) && !engine::engine().scenes().isLoaded(GFWUIManager::BOARD_SCENE) && !engine::KeyboardFocus::topmostScope() &&
           !engine::input().typingThisFrame();
}

int SongListKeys::movedPlace(int count) const {
    using engine::Key;
    const engine::Input& input = engine::input();
    if (count <= 0) return -1;
    if (input.getKeyDown(Key::Home)) return 0;
    if (input.getKeyDown(Key::End)) return count - 1;
    int step = 0;
    if (input.getKeyDown(Key::Down)) ++step;
    if (input.getKeyDown(Key::Up)) --step;
    if (input.getKeyDown(Key::PageDown)) step += rowsPerPage();
    if (input.getKeyDown(Key::PageUp)) step -= rowsPerPage();
    if (step == 0) return place_;
    // The first move starts at the top.
    if (place_ < 0) return 0;
    return std::clamp(place_ + step, 0, count - 1);
}

// The rows the viewport shows whole, at least one.
int SongListKeys::rowsPerPage() const {
    const auto* viewport = list ? list->getComponent<engine::RectTransform>() : nullptr;
    const float pitch = rows->rowHeight + rows->spacing;
    if (!viewport || !(pitch > 0)) return 1;
    return std::max(1, static_cast<int>(2 * viewport->rect().extents.y / pitch));
}

// Two tabs: either key goes to the other one, from its first row.
void SongListKeys::switchTab() {
    const GFWUIManager* ui = GFWUIManager::instance;
    const bool favourites = ui && engine::shown(ui->rightHeader);
    const engine::ComponentRef<engine::Button>& other = favourites ? allSongsTab : favouritesTab;
    if (!other) return;
    other->click();
    place_ = 0;
    if (list) list->scrollToTop();
}

// The first and the last row bring the list's ends with them.
void SongListKeys::scrollToFocus() {
    if (!list || place_ < 0) return;
    const float top = place_ == 0 ? 0 : rows->rowTop(place_);
    const float bottom = place_ == rows->dataCount() - 1 ? rows->contentHeight() : rows->rowTop(place_) + rows->rowHeight;
    list->scrollToShow(top, bottom);
}

engine::GameObject* SongListKeys::focusedRow() const { return place_ >= 0 ? rows->rowShowing(place_) : nullptr; }

void SongListKeys::pressRowButton(const LayoutElement& element) const {
    engine::GameObject* part = engine::descendant(focusedRow(), element.path);
    auto* button = engine::shown(part) ? part->getComponent<engine::Button>() : nullptr;
    if (button) button->click();
}

}  // namespace quartet
