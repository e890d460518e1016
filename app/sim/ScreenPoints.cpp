#include "app/sim/ScreenPoints.h"

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/GFWContentData.h"
#include "game/menu/GFWUIManager.h"
#include "game/scenes/MenuRowLayout.h"
#include "game/scenes/ResultPanelLayout.h"
#include "game/scenes/ReviewPanelLayout.h"

namespace quartet::screenPoints {

namespace {

using engine::descendant;
using engine::shown;

std::optional<engine::Vec2> centreOf(const engine::GameObject* o) {
    const auto* rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->screenRect().center;
}

}  // namespace

std::optional<engine::Vec2> rowPlay(int listingIndex) {
    GFWUIManager* ui = GFWUIManager::instance;
    if (!ui || !shown(ui->HomePanel) || !ui->listingContentTrans) return std::nullopt;
    for (engine::Transform* row : ui->listingContentTrans->transform().children()) {
        const auto* content = row->gameObject().getComponent<GFWContentData>();
        if (!content || content->editorIndex != listingIndex || !shown(&row->gameObject())) continue;
        return centreOf(descendant(&row->gameObject(), MenuRowLayout::PLAY_AREA.path));
    }
    return std::nullopt;
}

std::optional<engine::Vec2> startTile() {
    engine::GameObject* start = engine::engine().findWithTag("Start Tile");
    engine::Camera* camera = engine::Camera::main();
    if (!start || !camera) return std::nullopt;
    const auto* collider = start->getComponent<engine::BoxCollider2D>();
    const engine::Vec2 centre = collider ? collider->worldBounds().center : start->transform().position().xy();
    return camera->worldToScreenPoint({centre.x, centre.y, 0}).xy();
}

// The centre of an element of a panel of the menu, while it shows.
std::optional<engine::Vec2> shownCentreOf(engine::ObjectRef GFWUIManager::*panel, const LayoutElement& element) {
    GFWUIManager* ui = GFWUIManager::instance;
    engine::GameObject* o = ui ? descendant((ui->*panel).get(), element.path) : nullptr;
    if (!shown(o)) return std::nullopt;
    return centreOf(o);
}

std::optional<engine::Vec2> declineRevive() { return shownCentreOf(&GFWUIManager::ReviewPanel, ReviewPanelLayout::DECLINE); }

std::optional<engine::Vec2> resultReplay() { return shownCentreOf(&GFWUIManager::GameOverPanel, ResultPanelLayout::REPLAY); }

}  // namespace quartet::screenPoints
