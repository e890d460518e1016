#include "app/sim/GameSim.h"

#include <charconv>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/SingleTileGenerator.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWContentData.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/GFWUIManager.h"
#include "game/scenes/MenuRowLayout.h"
#include "game/scenes/ResultPanelLayout.h"
#include "game/scenes/ReviewPanelLayout.h"

namespace quartet {

namespace {

using engine::descendant;
using engine::shown;

// The mouse: its own finger, so it never lifts one of the autoplay player's.
constexpr int MENU_FINGER = 0;

std::optional<engine::Vec2> centreOf(const engine::GameObject* o) {
    const auto* rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->screenRect().center;
}

int numberIn(const engine::GameObject* o) {
    const auto* text = o ? o->getComponent<engine::Text>() : nullptr;
    int value = 0;
    if (text) std::from_chars(text->text.data(), text->text.data() + text->text.size(), value);
    return value;
}

engine::GameObject* resultPanel() { return GFWUIManager::instance ? GFWUIManager::instance->GameOverPanel.get() : nullptr; }

}  // namespace

GameSim::GameSim(headless::HeadlessDriver& driver, GameSimOptions options)
    : driver_(driver), options_(options), player_(driver, options.autoplay ? options.autoplayTiles : std::optional<int>(0)),
      startTime_(driver.engine().time().unscaledTime()) {}

bool GameSim::finished() const { return shown(descendant(resultPanel(), ResultPanelLayout::BUTTONS.path)); }

bool GameSim::step() {
    if (finished() || driver_.engine().time().unscaledTime() - startTime_ >= options_.seconds) return false;
    act();
    if (!driver_.step()) return false;
    ++frames_;
    return true;
}

GameSimReport GameSim::run(headless::HeadlessDriver& driver, const GameSimOptions& options) {
    GameSim sim(driver, options);
    while (sim.step()) {}
    return sim.report();
}

void GameSim::act() {
    switch (stage_) {
        case Stage::WaitingForList:
            if (options_.play && pressPlay()) stage_ = Stage::WaitingForBoard;
            break;
        case Stage::WaitingForBoard:
            if (player_.releaseStartTile()) stage_ = Stage::Playing;
            break;
        case Stage::Playing:
            takeBoardValues();
            player_.act();
            declineWhenOffered();
            break;
    }
}

// The play area of the chosen row, once the home panel shows the list.
bool GameSim::pressPlay() {
    GFWUIManager* ui = GFWUIManager::instance;
    if (!ui || !shown(ui->HomePanel) || !ui->listingContentTrans) return false;
    for (engine::Transform* row : ui->listingContentTrans->transform().children()) {
        const auto* content = row->gameObject().getComponent<GFWContentData>();
        if (!content || content->editorIndex != options_.song || !shown(&row->gameObject())) continue;
        const auto point = centreOf(descendant(&row->gameObject(), MenuRowLayout::PLAY_AREA.path));
        if (!point) return false;
        driver_.tap(MENU_FINGER, *point);
        return true;
    }
    return false;
}

void GameSim::takeBoardValues() {
    const SingleTileGenerator* g = SingleTileGenerator::instance;
    if (!g) return;
    board_ = RunReport::of(*g);
}

void GameSim::declineWhenOffered() {
    GFWUIManager* ui = GFWUIManager::instance;
    if (declined_ || !ui) return;
    engine::GameObject* decline = descendant(ui->ReviewPanel.get(), ReviewPanelLayout::DECLINE.path);
    if (!shown(decline)) return;
    if (const auto point = centreOf(decline)) driver_.tap(MENU_FINGER, *point);
    declined_ = true;
}

GameSimReport GameSim::report() const {
    GameSimReport r;
    static_cast<RunReport&>(r) = board_;
    r.frames = frames_;
    engine::GameObject* panel = resultPanel();
    const auto* handler = panel ? panel->getComponent<GFWGameOverHandler>() : nullptr;
    if (handler && finished()) {
        r.completed = handler->gameCompleted;
        r.failed = !handler->gameCompleted;
        r.point = handler->score;  // the score game over was handed
    }
    if (CurrencyManager::instance) r.gems = CurrencyManager::instance->initialGems;
    r.resultScore = numberIn(descendant(panel, ResultPanelLayout::SCORE.path));
    for (std::size_t badge = 0; badge < ResultPanelLayout::STAR_BADGE.size(); ++badge)
        if (shown(descendant(panel, ResultPanelLayout::STAR_BADGE[badge].path))) r.resultStars = static_cast<int>(badge) + 1;
    return r;
}

}  // namespace quartet
