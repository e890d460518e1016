/*
 * Plays out a song's result as timed routines that run side by side, each finding panel elements
 * by layout path to show, fill or animate them. HandleSequence writes the run's figures, then
 * starts the breakdown leading to the gem award, the gem balance and the wait for the
 * interstitial. Stars, song name and counted-up score form a separate chain, started by
 * fillareafun. The routines read shared members such as score, starCount and gemsToEarn only when
 * they reach them, so those must be set beforehand and stay unchanged until the chains end.
 * ResetPanel stops running routines, so it belongs before a new result's sequences, not after
 * their start.
 */
#include "game/menu/GFWGameOverHandler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWUIManager.h"
#include "game/scenes/ResultPanelLayout.h"

namespace quartet {

namespace {

using Panel = ResultPanelLayout;

constexpr double THREE_STAR_BADGE_DELAY = 0.3, GO_CLIP_DELAY = 0.6;
constexpr double NAME_PLATE_DELAY = 0.2, NAME_TEXT_DELAY = 0.1, LETTER_DELAY = 0.1;
constexpr double SCORE_DELAY = 1.0, ROWS_DELAY = 0.4, GEMS_AFTER_ROWS = 1.0;
constexpr double GEM_MARK_DELAY = 1.0, GEM_COUNT_DELAY = 1.0;
// A distance along the curve, not a time: Gem advances by frame time times scoreAnimationSpeed, so
// at a speed of 2 the count lasts 1.5 seconds.
constexpr float GEM_COUNT_LENGTH = 3.0f;
// The first wait and AD_STEPS steps add up: the ad is asked for 1.5 + 3 * 1.0 = 4.5 seconds after
// HandleSequence.
constexpr double AD_FIRST_WAIT = 1.5, AD_STEP = 1.0;
constexpr int AD_STEPS = 3;
constexpr float SCALE_UP_RATE = 2, SCALE_UP_SIZE = 3;
constexpr double STAR_SOUND_DELAY = 0.2, STAR_STEP = 0.5;
constexpr const char* CLEARED = "Cleared";
constexpr const char* FAILED = "Failed";
// Everything the sequences of one result show, hidden as the panel is built.
constexpr std::array SHOWN_BY_A_RESULT{Panel::STAR_BADGES, Panel::STAR_BADGE[0], Panel::STAR_BADGE[1], Panel::STAR_BADGE[2],
                                       Panel::NAME_PLATE,  Panel::SONG_NAME,     Panel::SCORE_HEADING, Panel::NEW_HIGH_SCORE,
                                       Panel::SCORE_GROUP, Panel::BREAKDOWN,     Panel::BUTTONS,       Panel::GEM_BALANCE,
                                       Panel::GEM_AWARD,   Panel::FIGURES};

// One character of UTF-8 text: a lead byte with its continuation bytes.
std::size_t characterLength(const std::string& s, std::size_t at) {
    // Starting at 1 keeps the typing loop moving even on a stray continuation byte. For "é" (C3
    // A9) the second byte masks to 0x80, so the length is 2.
    std::size_t n = 1;
    while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

std::string songName() { return GFWUIManager::instance ? GFWUIManager::instance->songName : std::string(); }

int balance() { return CurrencyManager::instance ? CurrencyManager::instance->initialGems : 0; }

// "12 ms early", "on time", "8 ms late".
std::string offsetWords(float ms) {
    // Rounding comes before the choice of words, so -0.4 reads "on time" rather than "0 ms early",
    // while -12.3 reads "12 ms early".
    const long rounded = std::lround(ms);
    if (rounded == 0) return "on time";
    return fmt::format("{} ms {}", std::labs(rounded), rounded < 0 ? "early" : "late");
}

std::string missWords(const RunSummary& run) {
    if (run.forgiven == 0) return std::to_string(run.misses);
    return fmt::format("{} + {} forgiven", run.misses, run.forgiven);
}

}  // namespace

void GFWGameOverHandler::awake() { bindInstance(instance); }

void GFWGameOverHandler::ResetPanel() {
    // Stopped first, since a routine still waiting from the last result would otherwise show its
    // elements again after they are hidden.
    stopAllRoutines();
    for (const LayoutElement& element : SHOWN_BY_A_RESULT) show(element, false);
    setText(Panel::SONG_NAME, "");
    // FinalScore shows the score element a second before it writes a number, so an old score left
    // here would be seen during that wait.
    setText(Panel::SCORE, "");
}

void GFWGameOverHandler::show(const LayoutElement& element, bool active) const {
    engine::setShown(engine::descendant(&gameObject(), element.path), active);
}

// Does nothing when the element is not found or carries no Text, so a layout without one of the
// figures still plays through.
void GFWGameOverHandler::setText(const LayoutElement& element, const std::string& text) const {
    if (engine::GameObject* o = engine::descendant(&gameObject(), element.path))
        if (auto* t = o->getComponent<engine::Text>()) t->text = text;
}

// The clamp keeps a curve that overshoots from showing more than the full score, or a gem count
// outside its two ends.
float GFWGameOverHandler::curve(float at) const { return std::clamp(scaleCurve.evaluate(at), 0.0f, 1.0f); }

void GFWGameOverHandler::play(const engine::ComponentRef<engine::AudioSource>& source, const engine::AudioClipPtr& clip) {
    if (!source) return;
    source->clip = clip;
    source->play();
}

void GFWGameOverHandler::HandleSequence(bool completed) {
    // Set before the routines start, because Gem and GemBalance read it after their waits.
    gameCompleted = completed;
    setText(Panel::RESULT_HEADING, completed ? CLEARED : FAILED);
    fillRunFigures();
    startRoutine(ScoreHeader());
    startRoutine(AdCountdown());
    startRoutine(GemBalance());
}

// With three stars the score waits for the badge and the clip, 0.3 + 0.6 = 0.9 seconds; otherwise
// it starts at once. Only the badge for the count reached is shown, so two stars show
// STAR_BADGE[1] alone, and none leaves the badge group empty.
engine::Routine GFWGameOverHandler::FillArea() {
    startRoutine(SongNameBg());
    show(Panel::STAR_BADGES, true);
    if (starCount == 3) {
        co_await engine::wait(THREE_STAR_BADGE_DELAY);
        show(Panel::STAR_BADGE[2], true);
        co_await engine::wait(GO_CLIP_DELAY);
        play(starFx, goClip);
    } else if (starCount == 2 || starCount == 1) {
        show(Panel::STAR_BADGE[static_cast<std::size_t>(starCount - 1)], true);
    }
    startRoutine(FinalScore());
}

void GFWGameOverHandler::fillareafun() { startRoutine(FillArea()); }

engine::Routine GFWGameOverHandler::SongNameBg() {
    co_await engine::wait(NAME_PLATE_DELAY);
    show(Panel::NAME_PLATE, true);
    co_await engine::wait(NAME_TEXT_DELAY);
    show(Panel::SONG_NAME, true);
    const std::string name = songName();
    std::string typed;
    // Steps by whole characters, so the text never holds half of a multi-byte one.
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t n = characterLength(name, at);
        typed += name.substr(at, n);
        at += n;
        setText(Panel::SONG_NAME, typed);
        co_await engine::wait(LETTER_DELAY);
    }
}

engine::Routine GFWGameOverHandler::FinalScore() {
    show(Panel::SCORE_HEADING, true);
    show(Panel::SCORE, false);
    show(Panel::SCORE_GROUP, true);
    show(Panel::SCORE, true);
    co_await engine::wait(SCORE_DELAY);
    // A score of zero or less skips the count, its sounds and the high score check.
    if (score <= 0) {
        setText(Panel::SCORE, "0");
        co_return;
    }
    startRoutine(ScoreIncreaseAnimation());
}

engine::Routine GFWGameOverHandler::ScoreIncreaseAnimation() {
    play(scoreFx, socreTic);
    for (float e = 0; e < 1;) {
        // The step is added before drawing, so the last pass reads the curve at 1 or slightly
        // beyond. The figure ends on the full score only if the curve has reached 1 there.
        e += engine::time().deltaTime() * scoreAnimationSpeed;
        setText(Panel::SCORE, std::to_string(static_cast<int>(static_cast<float>(score) * curve(e))));
        co_await engine::endOfFrame();
    }
    engine::AudioClipPtr ending = tickEnd;
    if (isHighScore()) {
        ending = highScore;
        show(Panel::NEW_HIGH_SCORE, true);
    }
    play(scoreFx, ending);
}

// Also stores the new record, so a second call for the same result returns false. With 500 kept,
// 500 is not a record but 501 is; a song with nothing kept needs at least 1.
bool GFWGameOverHandler::isHighScore() {
    engine::SettingsStore& settings = engine::engine().settings();
    const std::string key = songName() + "HighScore";
    const bool isNew = settings.hasKey(key) ? score > settings.getInt(key) : score >= 1;
    if (isNew) settings.setInt(key, score);
    return isNew;
}

// The run's figures beside the breakdown; the median and spread come from the short tiles' taps.
void GFWGameOverHandler::fillRunFigures() const {
    setText(Panel::MISS_ROW, missWords(run));
    setText(Panel::ACCURACY, fmt::format("{:.2f}%", run.accuracy()));
    setText(Panel::MAX_COMBO, fmt::format("Max combo {}", run.maxCombo));
    const std::optional<float> median = run.medianOffsetMs();
    setText(Panel::MEDIAN_OFFSET, median ? "Median " + offsetWords(*median) : "Median -");
    // The spread is shown only alongside a median; without one both read "-".
    setText(Panel::SPREAD, median ? fmt::format("Spread \u00b1{} ms", std::lround(run.spreadMs())) : "Spread -");
    // The hint needs both a large enough median and enough taps, so a few stray taps do not prompt
    // it. Otherwise the text is emptied, which also clears an earlier run's hint.
    const bool farOff = median && std::fabs(*median) >= CALIBRATE_HINT_MS && static_cast<int>(run.offsets.size()) >= CALIBRATE_HINT_TAPS;
    setText(Panel::CALIBRATE_HINT, farOff ? fmt::format("Taps run {}: try Calibrate in Settings", *median < 0 ? "early" : "late") : "");
}

engine::Routine GFWGameOverHandler::ScoreHeader() {
    show(Panel::BREAKDOWN, true);
    // ResetPanel hides the breakdown group but not its rows, so they are hidden here to appear
    // together after the delay.
    for (const LayoutElement& row : Panel::BREAKDOWN_ROWS) show(row, false);
    co_await engine::wait(ROWS_DELAY);
    for (const LayoutElement& row : Panel::BREAKDOWN_ROWS) show(row, true);
    show(Panel::FIGURES, true);
    co_await engine::wait(GEMS_AFTER_ROWS);
    startRoutine(Gem());
}

engine::Routine GFWGameOverHandler::Gem() {
    if (!gameCompleted) co_return;
    show(Panel::GEM_AWARD, true);
    show(Panel::GEM_AWARD_MARK, false);
    co_await engine::wait(GEM_MARK_DELAY);
    show(Panel::GEM_AWARD_MARK, true);
    co_await engine::wait(GEM_COUNT_DELAY);
    play(sound, gem);
    const int to = balance();
    // The balance already includes the award, so the count starts below it: a balance of 120 with
    // 20 earned runs from 100 to 120.
    const int from = to - gemsToEarn;
    for (float e = 0; e < GEM_COUNT_LENGTH;) {
        e += engine::time().deltaTime() * scoreAnimationSpeed;
        const float shownGems = static_cast<float>(from) + static_cast<float>(to - from) * curve(e);
        setText(Panel::GEM_BALANCE_TEXT, std::to_string(static_cast<int>(shownGems)));
        co_await engine::endOfFrame();
    }
}

engine::Routine GFWGameOverHandler::GemBalance() {
    co_await engine::wait(finalScoreWT);
    show(Panel::GEM_BALANCE, true);
    // Shows the balance before the award on a completed song, the figure Gem counts up from. Gem
    // writes the same text from 3.4 seconds after HandleSequence, so finalScoreWT has to be
    // shorter than that.
    setText(Panel::GEM_BALANCE_TEXT, std::to_string(gameCompleted ? balance() - gemsToEarn : balance()));
}

engine::Routine GFWGameOverHandler::AdCountdown() {
    co_await engine::wait(AD_FIRST_WAIT);
    for (int i = 0; i < AD_STEPS; ++i) co_await engine::wait(AD_STEP);
    requestInterstitial();
    co_await engine::wait(AD_STEP);
}

// The buttons show when the interstitial closes, or at once when none is ready; without an ad
// controller none can be.
void GFWGameOverHandler::requestInterstitial() {
    GoogleAdMobController* ads = GoogleAdMobController::AdmobManager;
    if (!ads) {
        ShowButtons();
        return;
    }
    // The callback may come after this handler is gone, so it holds a ComponentRef and checks it
    // before use.
    ads->ShowInterstitialAd([self = engine::ComponentRef<GFWGameOverHandler>(this)] {
        if (self) self->ShowButtons();
    });
}

void GFWGameOverHandler::ShowButtons() {
    show(Panel::BUTTONS, true);
    // Set whether or not an ad was shown, since both paths of requestInterstitial end here.
    if (GFWUIManager::instance) GFWUIManager::instance->adCompleted = true;
}

void GFWGameOverHandler::DeactivateAllChild() {
    for (engine::Transform* child : transform().children()) child->gameObject().setActive(false);
}

engine::Routine GFWGameOverHandler::ButtonControls() {
    co_await engine::wait(buttonControlsWT);
    show(Panel::GEM_AWARD, true);
}

engine::Routine GFWGameOverHandler::ScaleIncreaseAnimation(int index) {
    // The index counts this object's direct children. A negative one is refused before the cast,
    // which would turn it into a huge position.
    engine::GameObject* target = index >= 0 ? engine::descendant(&gameObject(), {static_cast<std::size_t>(index)}) : nullptr;
    if (!target) co_return;
    // Scaled to zero before activation, so the child does not flash at its old size. Growth then
    // takes 1 / SCALE_UP_RATE, half a second.
    target->transform().setLocalScale({0, 0, 0});
    target->setActive(true);
    for (float e = 0; e < 1;) {
        e += engine::time().deltaTime() * SCALE_UP_RATE;
        const float s = SCALE_UP_SIZE * curve(e);
        target->transform().setLocalScale({s, s, s});
        co_await engine::endOfFrame();
    }
}

// Stars follow 0.7 seconds apart, each with its sound 0.2 seconds after it appears: three show at
// 0, 0.7 and 1.4. The count is capped by fillingStarts; an empty slot keeps its time, and a star
// beyond starAudio is silent.
engine::Routine GFWGameOverHandler::FillAreaAnimation(int starcount) {
    for (int i = 0; i < starcount && i < static_cast<int>(fillingStarts.size()); ++i) {
        if (fillingStarts[static_cast<std::size_t>(i)]) fillingStarts[static_cast<std::size_t>(i)]->setActive(true);
        co_await engine::wait(STAR_SOUND_DELAY);
        if (i < static_cast<int>(starAudio.size())) play(starFx, starAudio[static_cast<std::size_t>(i)]);
        co_await engine::wait(STAR_STEP);
    }
}

}  // namespace quartet
