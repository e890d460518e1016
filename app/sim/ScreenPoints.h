#pragma once
// Where a player would put a finger to press what the sims press: a song row's play area or its
// practice button, the practice screen's Start, the start tile, the revive offer's decline button,
// the result screen's replay button, the My songs tab, its add button and its rows' play buttons.
// Points are in screen pixels (origin bottom-left); none while the element is not shown. The sims
// tap them headless; the browser's tests ask the
// page for them and tap them through the browser.
#include <optional>

#include "engine/core/Math.h"

namespace quartet::screenPoints {

/// The centre of the play area of the home list's row for that listing index, once the list shows
/// it in view with nothing over it.
std::optional<engine::Vec2> rowPlay(int listingIndex);
/// The centre of the practice button of the home list's row for that listing index, once a press there reaches it.
std::optional<engine::Vec2> rowPractice(int listingIndex);
/// The centre of the practice screen's Start button while the screen shows.
std::optional<engine::Vec2> practiceStart();
/// The centre of the song list's search field while the home list shows it and a press reaches it.
std::optional<engine::Vec2> searchField();
/// The centre of the song list's search clear button while a search stands and a press reaches it.
std::optional<engine::Vec2> clearSearch();
/// The centre of the song list, where the wheel turns it.
std::optional<engine::Vec2> songList();
/// The centre of the board's start tile while it waits for the first touch.
std::optional<engine::Vec2> startTile();
/// The centre of the revive offer's decline button while the offer shows it.
std::optional<engine::Vec2> declineRevive();
/// The centre of the result screen's replay button once the screen shows its buttons.
std::optional<engine::Vec2> resultReplay();
/// The centre of the My songs tab while the home panel shows.
std::optional<engine::Vec2> mySongsTab();
/// The centre of the My songs tab's "Add your own song" button while the tab shows.
std::optional<engine::Vec2> addSong();
/// The centre of the play button of the My songs row at that place in the tab's list, once it is in view.
std::optional<engine::Vec2> mySongPlay(int place);

}  // namespace quartet::screenPoints
