/*
 * Counts what happens to the tiles of a run and passes each change on to PlayFeedback when there
 * is one. Touches, judgements and misses arrive separately: a touch extends the combo, a miss ends
 * it, and a judgement leaves it alone.
 */
#include "game/board/RunStats.h"

#include <algorithm>

#include "game/board/PlayFeedback.h"
#include "game/board/TapTiming.h"

namespace quartet {

namespace {
constexpr int PERFECT = 2, GREAT = 1;

void showCombo(int combo) {
    if (PlayFeedback::instance) PlayFeedback::instance->ShowCombo(combo);
}
}  // namespace

void RunStats::awake() { bindInstance(instance); }

void RunStats::touched() {
    run.touched += 1;
    combo += 1;
    // The best combo survives a miss: three touches, a miss and two touches leave combo at 2 and
    // maxCombo at 3.
    run.maxCombo = std::max(run.maxCombo, combo);
    showCombo(combo);
}

void RunStats::judged(engine::GameObject& tile, int judgement, float aboveOrigin, float speed) {
    const TapTiming::Side side = TapTiming::sideShown(judgement, aboveOrigin);
    if (PlayFeedback::instance) PlayFeedback::instance->ShowTiming(side, aboveOrigin);
    // The timing is shown before this test, so a repeated judgement appears on the board but
    // changes no count.
    if (countedBefore(tile)) return;
    if (judgement == PERFECT) run.perfect += 1;
    else if (judgement == GREAT) run.great += 1;
    else run.good += 1;
    if (side == TapTiming::Side::Early) run.early += 1;
    if (side == TapTiming::Side::Late) run.late += 1;
    // A long tile's first touch aims at a band of its own, so only short tiles tell how the taps
    // and the song line up.
    if (tile.compareTag("Tile Single")) run.offsets.push_back(TapTiming::offsetSeconds(aboveOrigin, speed));
}

bool RunStats::countedBefore(engine::GameObject& tile) {
    if (tile.compareTag("Tile Single")) return false;  // its collider goes off at its only judgement
    // References whose tile is gone are dropped first, which keeps the list short during a long
    // run.
    std::erase_if(judgedLongTiles_, [](const engine::ObjectRef& r) { return !r; });
    const bool seen =
        std::any_of(judgedLongTiles_.begin(), judgedLongTiles_.end(), [&](const engine::ObjectRef& r) { return r.get() == &tile; });
    if (!seen) judgedLongTiles_.emplace_back(tile);
    return seen;
}

void RunStats::missed() { countMiss(run.misses); }

void RunStats::forgiven() { countMiss(run.forgiven); }

// The caller passes the counter to raise, run.misses or run.forgiven.
void RunStats::countMiss(int& count) {
    count += 1;
    combo = 0;
    showCombo(combo);
}

void RunStats::ResetFunction() {
    run = RunSummary{};
    judgedLongTiles_.clear();
    combo = 0;
    showCombo(combo);
    if (PlayFeedback::instance) PlayFeedback::instance->ResetFunction();
}

}  // namespace quartet
