/*
 * Lets the player choose a start point and speed for one song and hands the choice to the UI
 * manager to play. Open parses the chart, measures its length and tile density, and fills the
 * panel. Slider, arrow keys, Home and End all lead to setStart, and buttons and typed signs to
 * setSpeedPercent; these two keep the choice valid and refresh the texts. Start needs an earlier
 * successful Open.
 */
#include "game/menu/PracticeScreen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/KeyboardFocus.h"
#include "game/layouts/PracticePanelLayout.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/HoldRepeat.h"
#include "game/menu/ListingEntry.h"
#include "game/menu/TileDensity.h"

namespace quartet {

namespace {

using engine::setText;

using Layout = PracticePanelLayout;

constexpr float BAR_GAP = 4;              // canvas units between neighbouring bars
constexpr float EMPTY_BAR_SHARE = 0.03f;  // a slice without tiles still shows as a sliver

// "1:05.3": minutes, seconds and tenths of the song.
std::string clockText(double seconds) {
    // Rounding to whole tenths before splitting lets the carry reach the minutes: 59.96 becomes
    // 600 tenths and reads 1:00.0, not 0:60.0.
    const auto tenths = static_cast<long long>(std::lround(seconds * 10));
    return fmt::format("{}:{:02}.{}", tenths / 600, tenths / 10 % 60, tenths % 10);
}

}  // namespace

void PracticeScreen::awake() {
    bindInstance(instance);
    if (scrubber) scrubber->onValueChanged.add(this, &PracticeScreen::onScrub);
}

void PracticeScreen::update() {
    if (hasTheKeys()) followKeys();
}

void PracticeScreen::Open(int index, int tab) {
    const GFWUIManager* ui = GFWUIManager::instance;
    const engine::SharedText* text = ui ? entry(ui->prodJson, index) : nullptr;
    if (!text) {
        engine::logWarning("cannot practise song " + std::to_string(index) + ": no song has that listing index");
        return;
    }
    // A chart that fails to parse returns before any member changes, so the song and choice of the
    // last successful Open stay whole.
    auto parsed = SongData::Parse(*text);
    if (!parsed) {
        engine::logWarning("cannot practise song " + std::to_string(index) + ": " + parsed.error().message);
        return;
    }
    chart_ = std::move(parsed.value());
    // Compared before index_ is overwritten: the same song keeps its start point, another begins
    // at 0. The speed carries over either way.
    if (index != index_) run_.startSeconds = 0;
    index_ = index;
    tab_ = tab;
    // The density slices, the slider's range and the clamp in setStart all use this length, so it
    // has to be set before them.
    end_ = PracticeRun::lastEntrySeconds(chart_);
    density_ = TileDensity::count(chart_, DENSITY_SLICES, end_);
    const GFWDataManager* data = GFWDataManager::instance;
    const std::string* name = data ? entry(data->songName, index) : nullptr;
    setText(engine::descendant(panel.get(), Layout::SONG.path), name ? *name : chart_.songName);
    if (scrubber) {
        scrubber->minValue = 0;
        scrubber->maxValue = static_cast<float>(end_);
    }
    drawDensity();
    // Puts the kept or reset point through the clamp again and moves the handle to it, now that
    // the slider has this song's range.
    setStart(run_.startSeconds);
    showChoice();
    engine::setShown(panel, true);
}

void PracticeScreen::Close() { engine::setShown(panel, false); }

bool PracticeScreen::Back() {
    if (!engine::shown(panel)) return false;
    Close();
    return true;
}

void PracticeScreen::SpeedDown() { setSpeedPercent(run_.speedPercent - PracticeRun::STEP_PERCENT); }

void PracticeScreen::SpeedUp() { setSpeedPercent(run_.speedPercent + PracticeRun::STEP_PERCENT); }

void PracticeScreen::Start() {
    GFWUIManager* ui = GFWUIManager::instance;
    // index_ is -1 until a chart has been opened, so there is nothing to play yet.
    if (!ui || index_ < 0) return;
    Close();
    ui->PlayPractice(index_, tab_, run_);
}

void PracticeScreen::setStart(double seconds) {
    // Clamped, then rounded to a tenth. Rounding can pass the end again, so the next line caps it:
    // with an end of 63.27, a request for 70 rounds to 63.3 and is stored as 63.27.
    const double stepped = std::round(std::clamp(seconds, 0.0, end_) / START_STEP_SECONDS) * START_STEP_SECONDS;
    run_.startSeconds = std::min(stepped, end_);
    // Set without notifying, since a notification would come back through onScrub into this
    // method.
    if (scrubber) scrubber->setValueWithoutNotify(static_cast<float>(run_.startSeconds));
    showChoice();
}

void PracticeScreen::setSpeedPercent(int percent) {
    // Whole-number division drops to the step below, so 83 becomes 80. The clamp comes second and
    // its limits are steps themselves, so the result passes validPercent; a step down from 50
    // gives 45 and returns to 50.
    const int stepped = percent / PracticeRun::STEP_PERCENT * PracticeRun::STEP_PERCENT;
    run_.speedPercent = std::clamp(stepped, PracticeRun::SLOWEST_PERCENT, PracticeRun::FASTEST_PERCENT);
    showChoice();
}

int PracticeScreen::tilesFromStart() const {
    const auto& entries = chart_.tileData;
    // With no entry left after the point this is the end of the chart, and the count is 0.
    const auto from = entries.begin() + static_cast<std::ptrdiff_t>(run_.firstEntry(chart_));
    // Entries with a tileCount below 1 are left out, so this can be less than the number of
    // entries remaining.
    return static_cast<int>(std::count_if(from, entries.end(), [](const TileData& e) { return e.tileCount >= 1; }));
}

// Shown, with no panel over it and no text field taking the keys.
bool PracticeScreen::hasTheKeys() const {
    const engine::FocusScope* top = engine::KeyboardFocus::topmostScope();
    return engine::shown(panel) && top && &top->gameObject() == panel.get() && !engine::input().typingThisFrame();
}

void PracticeScreen::followKeys() {
    using engine::Key;
    const engine::Input& input = engine::input();
    if (input.getKeyDown(Key::Home)) setStart(0);
    if (input.getKeyDown(Key::End)) setStart(end_);
    if (input.getKeyDown(Key::Left)) setStart(run_.startSeconds - KEY_STEP_SECONDS);
    if (input.getKeyDown(Key::Right)) setStart(run_.startSeconds + KEY_STEP_SECONDS);
    // The press itself has already moved the point one step above; this call only adds the
    // repeats, and its timer restarts on that same frame.
    repeatHeldArrow(input);
    for (const char c : input.charactersDown()) {
        if (c == '-') SpeedDown();
        if (c == '+' || c == '=') SpeedUp();
    }
}

// The backends send no repeats of a held key: a held arrow repeats here, after the delay and at
// the pace of a held - or +.
void PracticeScreen::repeatHeldArrow(const engine::Input& input) {
    // Left and Right together cancel to 0. Letting go, pressing both or changing direction
    // restarts the full delay.
    const int way = (input.getKey(engine::Key::Right) ? 1 : 0) - (input.getKey(engine::Key::Left) ? 1 : 0);
    if (way == 0 || way != heldWay_) {
        heldWay_ = way;
        heldSeconds_ = 0;
        nextRepeat_ = HoldRepeat::DELAY_SECONDS;
        return;
    }
    // Unscaled time keeps the repeat pace the same whatever the game's time scale is.
    heldSeconds_ += engine::engine().time().unscaledDeltaTime();
    // A long frame catches up on the steps it missed: with a delay of 0.5 and an interval of 0.1,
    // reaching 0.75 in one frame steps for 0.5, 0.6 and 0.7. Advancing nextRepeat_ by the
    // interval, not from the current time, keeps the pace from drifting.
    for (; heldSeconds_ >= nextRepeat_; nextRepeat_ += HoldRepeat::INTERVAL_SECONDS) setStart(run_.startSeconds + way * KEY_STEP_SECONDS);
}

void PracticeScreen::onScrub(float seconds) { setStart(seconds); }

// Each bar stands as tall as its slice's share of the busiest slice.
void PracticeScreen::drawDensity() {
    // max_element on an empty list returns its end, which must not be read. A busiest count of 0
    // also skips the division below.
    const int busiest = density_.empty() ? 0 : *std::max_element(density_.begin(), density_.end());
    const auto slices = static_cast<float>(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        engine::RectTransform* bar = bars[i].get();
        if (!bar) continue;
        const int tiles = i < density_.size() ? density_[i] : 0;
        const float share = busiest > 0 ? static_cast<float>(tiles) / static_cast<float>(busiest) : 0.0f;
        // Anchors are shares of the strip: with 40 bars, the one at index 10 spans 0.25 to 0.275
        // of the width, and half the busiest count gives half the height. The negative sizeDelta
        // then takes the gap off the width.
        bar->anchorMin = {static_cast<float>(i) / slices, 0};
        bar->anchorMax = {static_cast<float>(i + 1) / slices, std::max(share, EMPTY_BAR_SHARE)};
        bar->anchoredPosition = {0, 0};
        bar->sizeDelta = {-BAR_GAP, 0};
    }
}

void PracticeScreen::showChoice() {
    const int tiles = tilesFromStart();
    setText(engine::descendant(panel.get(), Layout::START_TEXT.path),
            fmt::format("Start at {} of {}  \u00b7  {} {}", clockText(run_.startSeconds), clockText(end_), tiles,
                        tiles == 1 ? "tile" : "tiles"));
    setText(engine::descendant(panel.get(), Layout::SPEED_VALUE.path), fmt::format("{} %", run_.speedPercent));
}

}  // namespace quartet
