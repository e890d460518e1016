#pragma once
// The song lists by keyboard, while no panel lies over them and the search does not have the
// keyboard: Up and Down move a focus from row to row of the tab shown (Page Up and Page Down a page
// of rows, Home and End to either end), scrolling the focused row into view; Return plays the
// focused song (a locked one asks to unlock with gems), and Tab or Shift+Tab goes to the next or the
// previous of the three tabs. On a row of all songs or the favourites, Space previews it, F makes it
// a favourite or no longer one and P opens its practice screen; on a row of My songs, Delete (or
// Backspace) asks to delete it. Up from the first row goes to the buttons above the list (the tabs,
// the order, the header's settings, gems and help, the My songs tab's Add button), among which the
// arrows move and from which Down comes back to the list; in an empty list either arrow goes to the
// lowest of them. The focus is the event system's keyboard focus, on the row's play button (drawn
// round the whole row) or on the button above the list.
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
    engine::ComponentRef<engine::Button> allSongsTab;               // scene: the tab of all songs
    engine::ComponentRef<engine::Button> favouritesTab;             // scene: the tab of the favourites
    engine::ComponentRef<engine::Button> mySongsTab;                // scene: the tab of the player's own songs
    engine::ComponentRef<engine::ScrollRect> list;                  // scene: the list's viewport (all songs and favourites)
    engine::ComponentRef<engine::VerticalLayoutGroup> rows;         // scene: the list's rows
    engine::ComponentRef<engine::ScrollRect> mySongsList;           // scene: the My songs list's viewport
    engine::ComponentRef<engine::VerticalLayoutGroup> mySongsRows;  // scene: the My songs list's rows
    engine::ObjectRef home;                                         // scene: the home panel, the lists and the buttons above them

    void update() override;

    /// The place of the focused row in the list shown (0 at the top); -1 before a key has moved it.
    int focusedPlace() const { return place_; }

private:
    /// The tabs, in the order Tab goes through them.
    enum class Tab { AllSongs, Favourites, MySongs };

    static Tab shownTab();
    static bool listHasTheKeys();
    void followTab();
    void pressRowKeys();
    void focusRow(engine::EventSystem& events);
    void moveAboveTheList(engine::EventSystem& events);
    std::vector<engine::Button*> buttonsAbove() const;
    int movedPlace(int count) const;
    int rowsPerPage() const;
    void switchTab(bool forward);
    void scrollToFocus();
    engine::ScrollRect* shownList() const;
    engine::VerticalLayoutGroup* shownRows() const;
    engine::GameObject* focusedRow() const;
    engine::Button* rowButton() const;
    void pressRowButton(const LayoutElement& element) const;

    int place_ = -1;
    Tab tab_ = Tab::AllSongs;
    engine::ComponentRef<engine::Button> above_;  // the focused button above the list, while the focus is there
};

}  // namespace quartet
