#include "app/sim/GameSim.h"

#include <charconv>
#include <string>

#include "app/sim/ScreenPoints.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/Text.h"
#include "game/board/SingleTileGenerator.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/GFWUIManager.h"
#include "game/scenes/ResultPanelLayout.h"

namespace quartet {

namespace {

using engine::descendant;
using engine::shown;

// The mouse: its own finger, so it never lifts one of the autoplay player's.
constexpr int MENU_FINGER = 0;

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
    const auto point = screenPoints::rowPlay(options_.song);
    if (!point) return false;
    driver_.tap(MENU_FINGER, *point);
    return true;
}

void GameSim::takeBoardValues() {
    const SingleTileGenerator* g = SingleTileGenerator::instance;
    if (!g) return;
    board_ = RunReport::of(*g);
}

void GameSim::declineWhenOffered() {
    if (declined_) return;
    const auto point = screenPoints::declineRevive();
    if (!point) return;
    driver_.tap(MENU_FINGER, *point);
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
