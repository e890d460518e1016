#include "app/sim/GameSim.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/sim/ScreenPoints.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/SingleTileGenerator.h"
#include "game/layouts/ResultPanelLayout.h"
#include "game/layouts/ToastLayout.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWContentData.h"
#include "game/menu/GFWGameOverHandler.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/Loading.h"
#include "game/menu/MessagePanel.h"
#include "game/menu/PracticeScreen.h"

namespace quartet {

namespace {

using engine::descendant;
using engine::shown;

// The frames a tap takes, from the finger going down to the frame after it is lifted.
constexpr int TAP_FRAMES = 3;
// The most wheel notches the sim turns the list by in a frame.
constexpr int MOST_NOTCHES = 40;
// The mouse: its own finger, so it never lifts one of the autoplay player's.
constexpr int MENU_FINGER = 0;

// Reads the number the text starts with: "120 pts" gives 120, while text that starts with a
// letter, a number too big for int or a missing Text gives 0.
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

}  // namespace

// With autoplay off the player gets a limit of 0 tiles. The time budget counts from this
// construction, not from the engine's start.
GameSim::GameSim(headless::HeadlessDriver& driver, GameSimOptions options)
    : driver_(driver), options_(options), player_(driver, options.autoplay ? options.autoplayTiles : std::optional<int>(0)),
      startTime_(driver.engine().time().unscaledTime()) {}

bool GameSim::finished() const { return shown(descendant(resultPanel(), ResultPanelLayout::BUTTONS.path)); }

bool GameSim::step() {
    if (finished() || !refusal_.empty() || driver_.engine().time().unscaledTime() - startTime_ >= options_.seconds) return false;
    act();
    // Or a download, the song's music for one, would take game time the player never waits.
    const bool paced = options_.paceForNetwork && driver_.engine().http().inFlight() > 0;
    if (!(paced ? driver_.stepInWallTime() : driver_.step())) {
        quit_ = true;
        return false;
    }
    ++frames_;
    return true;
}

GameSimReport GameSim::run(headless::HeadlessDriver& driver, const GameSimOptions& options) { return play(driver, options).report; }

GameSimRun GameSim::play(headless::HeadlessDriver& driver, const GameSimOptions& options) {
    GameSim sim(driver, options);
    while (sim.step()) {}
    return {sim.report(), sim.unplayed(), sim.practice()};
}

std::optional<std::string> GameSim::unplayed() const {
    if (!options_.play || finished()) return std::nullopt;
    if (quit_) return "the game quit before the run reached its result";
    const std::string song = "song " + std::to_string(options_.song);
    switch (stage_) {
        case Stage::WaitingForList:
            return "the run never started: within " + BoardSim::secondsText(options_.seconds) + " s the list never showed the row of " +
                   song + " free to press";
        case Stage::ChoosingPractice: return "the run never started: the practice screen of " + song + " never showed its Start";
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
            if (options_.play && pressPlay()) stage_ = options_.practice ? Stage::ChoosingPractice : Stage::WaitingForBoard;
            break;
        case Stage::ChoosingPractice:
            if (startPractice()) stage_ = Stage::WaitingForBoard;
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
// notice after the press is the game's answer to it. A press waits while anything lies over the
// row; a row out of view is first brought into it, as a player would.
bool GameSim::pressPlay() {
    if (noticeShown()) return false;
    // A tap of the player's own takes two frames; the next waits until it is over.
    if (tapFrames_ > 0) {
        --tapFrames_;
        return false;
    }
    const auto point = options_.practice ? screenPoints::rowPractice(options_.song) : screenPoints::rowPlay(options_.song);
    if (!point) {
        GFWUIManager* ui = GFWUIManager::instance;
        if (ui && shown(ui->HomePanel) && ui->listingContentTrans) bringIntoView(*ui);
        return false;
    }
    driver_.tap(MENU_FINGER, *point);
    return true;
}

// A search that leaves the song out is cleared; a list that holds the song further up or down is
// turned towards it with the wheel, a notch for every row or so, at most a flick's worth a frame.
void GameSim::bringIntoView(GFWUIManager& ui) {
    const int target = ui.listPosition(options_.song);
    if (target < 0) {
        if (const auto clear = screenPoints::clearSearch()) {
            driver_.tap(MENU_FINGER, *clear);
            tapFrames_ = TAP_FRAMES;
        }
        return;
    }
    const auto list = screenPoints::songList();
    const auto* viewport = ui.listingContentTrans->transform().parent()->gameObject().getComponent<engine::RectTransform>();
    if (!list || !viewport) return;
    // Up when the song's row sits above the middle of the list, or comes before the rows bound now;
    // a notch (less than a row) for each row between, so the list never turns past it.
    bool up = false;
    int rows = 1;
    if (const engine::GameObject* row = ui.rowOf(options_.song)) {
        up = row->getComponent<engine::RectTransform>()->screenRect().center.y > viewport->screenRect().center.y;
    } else {
        const engine::GameObject* bound = nullptr;
        for (const engine::Transform* child : ui.listingContentTrans->transform().children())
            if (child->gameObject().getComponent<GFWContentData>() && shown(&child->gameObject())) bound = &child->gameObject();
        if (!bound) return;
        const int position = ui.listPosition(bound->getComponent<GFWContentData>()->editorIndex);
        up = target < position;
        rows = std::clamp(std::abs(target - position), 1, MOST_NOTCHES);
    }
    driver_.scroll(*list, static_cast<float>(up ? rows : -rows));
}

// Once the practice screen shows, the choice is set on it as a player's drag and steps would set
// it, and Start is pressed.
bool GameSim::startPractice() {
    PracticeScreen* screen = PracticeScreen::instance;
    const auto start = screenPoints::practiceStart();
    if (!screen || !start) return false;
    screen->setStart(options_.practice->startSeconds);
    screen->setSpeedPercent(options_.practice->speedPercent);
    practised_ = PracticeFigures{static_cast<float>(screen->choice().startSeconds), screen->choice().speedPercent};
    driver_.tap(MENU_FINGER, *start);
    return true;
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
