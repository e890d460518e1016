/*
 * Finds elements of the running game and gives the middle of each as a screen point, or none. Each
 * call starts from the live menu objects, the tagged start tile or the main camera, and nothing is
 * kept between calls, so a point holds for the moment it was asked. Most lookups go through
 * reachableCentreOf, which casts a ray to learn whether a press would arrive. The song list, the
 * revive and the replay lookups ask just that the element shows, and the start tile is projected
 * from the world.
 */
#include "app/sim/ScreenPoints.h"

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/layouts/MenuRowLayout.h"
#include "game/layouts/MySongRowLayout.h"
#include "game/layouts/PracticePanelLayout.h"
#include "game/layouts/ResultPanelLayout.h"
#include "game/layouts/ReviewPanelLayout.h"
#include "game/menu/GFWContentData.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/MySongs.h"
#include "game/menu/PracticeScreen.h"

namespace quartet::screenPoints {

namespace {

using engine::descendant;
using engine::shown;

// None for a null object or one without a RectTransform; whether the object shows is left to the
// callers.
std::optional<engine::Vec2> centreOf(const engine::GameObject* o) {
    const auto* rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->screenRect().center;
}

// The centre of a shown element when a press there reaches it: nothing drawn over it takes the press first.
std::optional<engine::Vec2> reachableCentreOf(const engine::GameObject* element) {
    const auto centre = shown(element) ? centreOf(element) : std::nullopt;
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!centre || !events) return std::nullopt;
    // The ray may hit a child of the element, such as a label on a button, so the walk goes up the
    // parents from the hit. A hit on something drawn over it climbs to the root without meeting
    // the element and gives none. Just the middle is tested: an element covered there gives none
    // even if its edges are free.
    for (const engine::GameObject* hit = events->raycast(*centre); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
        if (hit == element) return centre;
    return std::nullopt;
}

}  // namespace

std::optional<engine::Vec2> rowPlay(int listingIndex) {
    GFWUIManager* ui = GFWUIManager::instance;
    if (!ui || !shown(ui->HomePanel)) return std::nullopt;
    // The list keeps rows bound just beyond its edges, where a press lands on something else.
    return reachableCentreOf(descendant(ui->rowOf(listingIndex), MenuRowLayout::PLAY_AREA.path));
}

std::optional<engine::Vec2> rowPractice(int listingIndex) {
    GFWUIManager* ui = GFWUIManager::instance;
    if (!ui || !shown(ui->HomePanel)) return std::nullopt;
    return reachableCentreOf(descendant(ui->rowOf(listingIndex), MenuRowLayout::PRACTICE.path));
}

std::optional<engine::Vec2> practiceStart() {
    const PracticeScreen* screen = PracticeScreen::instance;
    return screen ? reachableCentreOf(descendant(screen->panel.get(), PracticePanelLayout::START.path)) : std::nullopt;
}

std::optional<engine::Vec2> mySongsTab() {
    GFWUIManager* ui = GFWUIManager::instance;
    MySongs* songs = MySongs::instance;
    if (!ui || !songs || !shown(ui->HomePanel) || !songs->tabMark) return std::nullopt;
    // What a press must reach is the mark's parent, so the mark has to sit under one.
    return reachableCentreOf(&songs->tabMark->transform().parent()->gameObject());
}

std::optional<engine::Vec2> addSong() {
    MySongs* songs = MySongs::instance;
    if (!songs || !songs->Shown()) return std::nullopt;
    // The path is written out here instead of coming from a layout header, so it must follow a
    // change in the panel's structure.
    return reachableCentreOf(descendant(songs->panel.get(), {0}));
}

std::optional<engine::Vec2> mySongPlay(int place) {
    MySongs* songs = MySongs::instance;
    // The place counts from 0 in songs(): with three songs, 0 to 2 pass and 3 gives none.
    if (!songs || !songs->Shown() || place < 0 || static_cast<std::size_t>(place) >= songs->songs().size()) return std::nullopt;
    // Rows are looked up by song id, so the place is first turned into the id of the song standing
    // there.
    return reachableCentreOf(descendant(songs->rowOf(songs->songs()[static_cast<std::size_t>(place)].song.id), MySongRowLayout::PLAY.path));
}

std::optional<engine::Vec2> searchField() {
    GFWUIManager* ui = GFWUIManager::instance;
    if (!ui || !shown(ui->HomePanel) || !ui->searchField) return std::nullopt;
    return reachableCentreOf(&ui->searchField->gameObject());
}

std::optional<engine::Vec2> clearSearch() {
    GFWUIManager* ui = GFWUIManager::instance;
    // With no search text there is nothing to clear, so no point is given.
    if (!ui || !shown(ui->HomePanel) || ui->songQuery.search.empty()) return std::nullopt;
    return reachableCentreOf(ui->searchClear.get());
}

std::optional<engine::Vec2> songList() {
    GFWUIManager* ui = GFWUIManager::instance;
    // The content's parent is measured because the content's own middle can lie outside the
    // visible part of a long list. A viewport found here also proves that ui is not null for the
    // next line.
    const engine::Transform* viewport = ui && ui->listingContentTrans ? ui->listingContentTrans->transform().parent() : nullptr;
    return viewport && shown(ui->HomePanel) ? centreOf(&viewport->gameObject()) : std::nullopt;
}

std::optional<engine::Vec2> startTile() {
    engine::GameObject* start = engine::engine().findWithTag("Start Tile");
    engine::Camera* camera = engine::Camera::main();
    if (!start || !camera) return std::nullopt;
    const auto* collider = start->getComponent<engine::BoxCollider2D>();
    // The middle of the collider's bounds is preferred, as the object's position need not be the
    // middle of its area; without a collider the position serves.
    const engine::Vec2 centre = collider ? collider->worldBounds().center : start->transform().position().xy();
    return camera->worldToScreenPoint({centre.x, centre.y, 0}).xy();
}

// The centre of an element of a panel of the menu, while it shows.
std::optional<engine::Vec2> shownCentreOf(engine::ObjectRef GFWUIManager::*panel, const LayoutElement& element) {
    // The panel comes as a pointer to member and is read from the current manager at each call, so
    // callers hold no reference to a panel.
    GFWUIManager* ui = GFWUIManager::instance;
    engine::GameObject* o = ui ? descendant((ui->*panel).get(), element.path) : nullptr;
    if (!shown(o)) return std::nullopt;
    return centreOf(o);
}

std::optional<engine::Vec2> declineRevive() { return shownCentreOf(&GFWUIManager::ReviewPanel, ReviewPanelLayout::DECLINE); }

std::optional<engine::Vec2> resultReplay() { return shownCentreOf(&GFWUIManager::GameOverPanel, ResultPanelLayout::REPLAY); }

}  // namespace quartet::screenPoints
