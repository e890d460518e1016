#pragma once
// The song list by keyboard, while no panel lies over it and the search does not have the keyboard:
// Up and Down move a focus from row to row (Page Up and Page Down a page of rows, Home and End to
// either end), scrolling the focused row into view; Return plays the focused song (a locked one
// asks to unlock with gems), Space previews it, F makes it a favourite or no longer one, and Tab
// or Shift+Tab switches to the other tab. Up from the first row goes to the buttons above the list
// (the tabs, the order, the header's settings, gems and help), among which the arrows move and from
// which Down comes back to the list. The focus is the event system's keyboard focus, on the row's
// play area (drawn round the whole row) or on the button above the list.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/layouts/LayoutElement.h"

namespace quartet {

class SongListKeys : public engine::Component {
public:
    engine::ComponentRef<engine::Button> allSongsTab;        // scene: the tab of all songs
    engine::ComponentRef<engine::Button> favouritesTab;      // scene: the tab of the favourites
    engine::ComponentRef<engine::ScrollRect> list;           // scene: the list's viewport
    engine::ComponentRef<engine::VerticalLayoutGroup> rows;  // scene: the list's rows
    engine::ObjectRef home;                                  // scene: the home panel, the list and the buttons above it

    void update() override;

    /// The place of the focused row in the list shown (0 at the top); -1 before a key has moved it.
    int focusedPlace() const { return place_; }

private:
    static bool listHasTheKeys();
    void focusRow(engine::EventSystem& events);
    void moveAboveTheList(engine::EventSystem& events);
    std::vector<engine::Button*> buttonsAbove() const;
    int movedPlace(int count) const;
    int rowsPerPage() const;
    void switchTab();
    void scrollToFocus();
    engine::GameObject* focusedRow() const;
    void pressRowButton(const LayoutElement& element) const;

    int place_ = -1;
    engine::ComponentRef<engine::Button> above_;  // the focused button above the list, while the focus is there
};

}  // namespace quartet
