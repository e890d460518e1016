#include "game/menu/SongListKeys.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/EventSystem.h"
#include "game/layouts/MenuRowLayout.h"
#include "game/layouts/MySongRowLayout.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/MySongs.h"

namespace quartet {

namespace {

constexpr int TAB_COUNT = 3;

}  // namespace

void SongListKeys::update() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events || !listHasTheKeys()) return;
    followTab();
    const engine::Input& input = engine::input();
    if (input.getKeyDown(engine::Key::Tab)) switchTab(true);
    else if (input.getKeyDown(engine::Key::ShiftTab)) switchTab(false);
    const engine::VerticalLayoutGroup* shown = shownRows();
    if (!shown) return;
    const int count = shown->dataCount();
    const bool toAbove = input.getKeyDown(engine::Key::Up) && (place_ == 0 || count == 0);
    if (above_ || toAbove || (count == 0 && input.getKeyDown(engine::Key::Down))) {
        const bool wasAbove = static_cast<bool>(above_);
        moveAboveTheList(*events);
        if (above_) return;
        // Down from the buttons above lands on the first row, and goes no further in that frame.
        if (wasAbove) {
            if (place_ < 0 && count > 0) {
                place_ = 0;
                scrollToFocus();
            }
            focusRow(*events);
            return;
        }
    }
    const int moved = std::min(movedPlace(count), count - 1);
    if (moved != place_) {
        place_ = moved;
        scrollToFocus();
    }
    focusRow(*events);
    pressRowKeys();
}

SongListKeys::Tab SongListKeys::shownTab() {
    if (MySongs::instance && MySongs::instance->Shown()) return Tab::MySongs;
    const GFWUIManager* ui = GFWUIManager::instance;
    return ui && engine::shown(ui->rightHeader) ? Tab::Favourites : Tab::AllSongs;
}

// A tab chosen by a click starts its list without a focused row.
void SongListKeys::followTab() {
    const Tab tab = shownTab();
    if (tab == tab_) return;
    tab_ = tab;
    place_ = -1;
}

void SongListKeys::pressRowKeys() {
    const engine::Input& input = engine::input();
    if (tab_ == Tab::MySongs) {
        if (input.getKeyDown(engine::Key::Delete) || input.getKeyDown(engine::Key::Backspace)) pressRowButton(MySongRowLayout::DELETE);
        return;
    }
    if (input.getKeyDown(engine::Key::Space)) pressRowButton(MenuRowLayout::PREVIEW);
    const std::string& characters = input.charactersDown();
    if (characters.find('F') != std::string::npos) pressRowButton(MenuRowLayout::FAVOURITE);
    if (characters.find('P') != std::string::npos) pressRowButton(MenuRowLayout::PRACTICE);
}

void SongListKeys::focusRow(engine::EventSystem& events) { events.keyboard().focus(rowButton()); }

// Above the list the arrows go to the nearest button; Down from the lowest goes back to the first
// row, if there is one.
void SongListKeys::moveAboveTheList(engine::EventSystem& events) {
    const std::vector<engine::Button*> buttons = buttonsAbove();
    engine::Button* from = above_.get();
    if (!from) {
        // From the first row: the button above it, nearest its middle; from an empty list: the lowest.
        engine::Button* row = rowButton();
        above_ = row ? engine::KeyboardFocus::nearestToward(*row, {0, 1}, buttons) : buttons.empty() ? nullptr : buttons.back();
    } else if (std::find(buttons.begin(), buttons.end(), from) == buttons.end()) {
        above_ = nullptr;
    } else {
        using engine::Key;
        const engine::Input& input = engine::input();
        const bool rowsBelow = shownRows() && shownRows()->dataCount() > 0;
        const std::pair<Key, engine::Vec2> arrows[] = {{Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
        for (auto [key, direction] : arrows) {
            if (!input.getKeyDown(key)) continue;
            engine::Button* next = engine::KeyboardFocus::nearestToward(*from, direction, buttons);
            if (next) above_ = next;
            else if (key == Key::Down && rowsBelow) above_ = nullptr;
        }
    }
    if (above_) events.keyboard().focus(above_.get());
}

// The home's buttons outside the list shown.
std::vector<engine::Button*> SongListKeys::buttonsAbove() const {
    const engine::ScrollRect* viewport = shownList();
    if (!home || !viewport) return {};
    std::vector<engine::Button*> buttons = engine::KeyboardFocus::buttonsIn(*home);
    std::erase_if(buttons, [&](const engine::Button* b) {
        for (const engine::Transform* t = &b->transform(); t; t = t->parent())
            if (t == &viewport->transform()) return true;
        return false;
    });
    return buttons;
}

// The home's list, with nothing over it: no panel the keyboard works in, no board, no typing.
bool SongListKeys::listHasTheKeys() {
    const GFWUIManager* ui = GFWUIManager::instance;
    return ui && engine::shown(ui->HomePanel) && !engine::engine().scenes().isLoaded(GFWUIManager::BOARD_SCENE) &&
           !engine::KeyboardFocus::topmostScope() && !engine::input().typingThisFrame();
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
    const engine::ScrollRect* scroll = shownList();
    const engine::VerticalLayoutGroup* layout = shownRows();
    const auto* viewport = scroll ? scroll->getComponent<engine::RectTransform>() : nullptr;
    const float pitch = layout ? layout->rowHeight + layout->spacing : 0;
    if (!viewport || !(pitch > 0)) return 1;
    return std::max(1, static_cast<int>(2 * viewport->rect().extents.y / pitch));
}

// Tab goes to the next tab, Shift+Tab to the previous, round the three; the new tab starts on its first row.
void SongListKeys::switchTab(bool forward) {
    const engine::ComponentRef<engine::Button>* tabs[TAB_COUNT] = {&allSongsTab, &favouritesTab, &mySongsTab};
    const int next = (static_cast<int>(shownTab()) + (forward ? 1 : TAB_COUNT - 1)) % TAB_COUNT;
    const engine::ComponentRef<engine::Button>& other = *tabs[next];
    if (!other) return;
    other->click();
    tab_ = shownTab();
    place_ = 0;
    if (engine::ScrollRect* scroll = shownList()) scroll->scrollToTop();
}

// The first and the last row bring the list's ends with them.
void SongListKeys::scrollToFocus() {
    engine::ScrollRect* scroll = shownList();
    const engine::VerticalLayoutGroup* layout = shownRows();
    if (!scroll || !layout || place_ < 0) return;
    const float top = place_ == 0 ? 0 : layout->rowTop(place_);
    const float bottom = place_ == layout->dataCount() - 1 ? layout->contentHeight() : layout->rowTop(place_) + layout->rowHeight;
    scroll->scrollToShow(top, bottom);
}

engine::ScrollRect* SongListKeys::shownList() const { return (tab_ == Tab::MySongs ? mySongsList : list).get(); }

engine::VerticalLayoutGroup* SongListKeys::shownRows() const { return (tab_ == Tab::MySongs ? mySongsRows : rows).get(); }

engine::GameObject* SongListKeys::focusedRow() const {
    engine::VerticalLayoutGroup* layout = shownRows();
    return place_ >= 0 && layout ? layout->rowShowing(place_) : nullptr;
}

// What Return presses on the focused row: its play button; on a locked row, its gem price, which asks to unlock it.
engine::Button* SongListKeys::rowButton() const {
    engine::GameObject* row = focusedRow();
    if (!row) return nullptr;
    const LayoutElement* pressed = &MySongRowLayout::PLAY;
    if (tab_ != Tab::MySongs) {
        const engine::GameObject* gems = engine::descendant(row, MenuRowLayout::GEM_UNLOCK.path);
        pressed = engine::shown(gems) ? &MenuRowLayout::GEM_UNLOCK : &MenuRowLayout::PLAY_AREA;
    }
    engine::GameObject* target = engine::descendant(row, pressed->path);
    return target ? target->getComponent<engine::Button>() : nullptr;
}

void SongListKeys::pressRowButton(const LayoutElement& element) const {
    engine::GameObject* part = engine::descendant(focusedRow(), element.path);
    auto* button = engine::shown(part) ? part->getComponent<engine::Button>() : nullptr;
    if (button) button->click();
}

}  // namespace quartet
