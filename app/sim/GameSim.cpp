#include "app/sim/GameSim.h"

#include <charconv>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/SingleTileGenerator.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWContentData.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/Loading.h"
#include "game/menu/MessagePanel.h"
#include "game/scenes/MenuRowLayout.h"
#include "game/scenes/ResultPanelLayout.h"
#include "game/scenes/ReviewPanelLayout.h"
#include "game/scenes/ToastLayout.h"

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

// The words of the menu's notice while it shows; none otherwise.
std::optional<std::string> noticeShown() {
    const Loading* loading = Loading::instance;
    if (!loading || !shown(loading->popup)) return std::nullopt;
    const engine::GameObject* label = descendant(loading->popup.get(), ToastLayout::TEXT.path);
    const auto* text = label ? label->getComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

// True when a press at the point reaches the element: nothing drawn over it takes the press first.
bool reachable(const engine::GameObject& element, engine::Vec2 point) {
    const engine::EventSystem* events = engine::EventSystem::current();
    const engine::GameObject* hit = events ? events->raycast(point) : nullptr;
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &element) return true;
    return false;
}

}  // namespace

GameSim::GameSim(headless::HeadlessDriver& driver, GameSimOptions options)
    : driver_(driver), options_(options), player_(driver, options.autoplay ? options.autoplayTiles : std::optional<int>(0)),
      startTime_(driver.engine().time().unscaledTime()) {}

bool GameSim::finished() const { return shown(descendant(resultPanel(), ResultPanelLayout::BUTTONS.path)); }

bool GameSim::step() {
    if (finished() || !refusal_.empty() || driver_.engine().time().unscaledTime() - startTime_ >= options_.seconds) return false;
    act();
    if (!driver_.step()) {
        quit_ = true;
        return false;
    }
    ++board_.frames;
    // Or the song's music would take game time the player never waits.
    if (options_.paceForNetwork && driver_.engine().http().inFlight() > 0) std::this_thread::sleep_for(NETWORK_PAUSE);
    return true;
}

GameSimReport GameSim::run(headless::HeadlessDriver& driver, const GameSimOptions& options) { return play(driver, options).report; }

GameSimRun GameSim::play(headless::HeadlessDriver& driver, const GameSimOptions& options) {
    GameSim sim(driver, options);
    while (sim.step()) {}
    return {sim.report(), sim.unplayed()};
}

std::optional<std::string> GameSim::unplayed() const {
    if (!options_.play || finished()) return std::nullopt;
    if (quit_) return "the game quit before the run reached its result";
    const std::string song = "song " + std::to_string(options_.song);
    switch (stage_) {
        case Stage::WaitingForList:
            return "the run never started: within " + BoardSim::secondsText(options_.seconds) + " s the list never showed the row of " +
                   song + " free to press";
        case Stage::WaitingForBoard:
            if (!refusal_.empty()) return "the run never started: " + refusal_;
            return "the run never started: the board did not load after the press on the row of " + song;
        case Stage::Playing: break;
    }
    return BoardSim::neverEnded(options_.seconds);
}

void GameSim::act() {
    switch (stage_) {
        case Stage::WaitingForList:
            if (options_.play && pressPlay()) stage_ = Stage::WaitingForBoard;
            break;
        case Stage::WaitingForBoard:
            readAnswerToPress();
            if (refusal_.empty() && player_.releaseStartTile()) stage_ = Stage::Playing;
            break;
        case Stage::Playing:
            takeBoardValues();
            player_.act();
            declineWhenOffered();
            break;
    }
}

// The play area of the chosen row, once the home panel shows the list and no notice stands: so a
// notice after the press is the game's answer to it. A press waits while anything lies over the row.
bool GameSim::pressPlay() {
    GFWUIManager* ui = GFWUIManager::instance;
    if (!ui || !shown(ui->HomePanel) || !ui->listingContentTrans || noticeShown()) return false;
    for (engine::Transform* row : ui->listingContentTrans->transform().children()) {
        const auto* content = row->gameObject().getComponent<GFWContentData>();
        if (!content || content->editorIndex != options_.song || !shown(&row->gameObject())) continue;
        const engine::GameObject* area = descendant(&row->gameObject(), MenuRowLayout::PLAY_AREA.path);
        const auto point = centreOf(area);
        if (!point || !reachable(*area, *point)) return false;
        driver_.tap(MENU_FINGER, *point);
        return true;
    }
    return false;
}

// A notice or a message that comes up instead of the board says why the song cannot be played.
void GameSim::readAnswerToPress() {
    if (const auto notice = noticeShown()) refusal_ = *notice;
    const MessagePanel* message = MessagePanel::instance;
    if (message && shown(message->panel) && message->messageText) refusal_ = message->messageText->text;
}

void GameSim::takeBoardValues() {
    const SingleTileGenerator* g = SingleTileGenerator::instance;
    if (!g) return;
    board_.point = g->point;
    board_.tapCount = g->tapCount;
    board_.recievedTile = g->recievedTile;
    board_.maxTile = g->maxTile;
    board_.stars = g->stars;
    board_.perfectTap = g->perfectTap;
    board_.greatTap = g->greatTap;
    board_.goodTap = g->goodTap;
    BoardSim::takeRunFigures(board_);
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
    GameSimReport r = board_;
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
