/*
 * Turns a chosen start point and speed into what a run needs: where music and board begin, which
 * chart entry comes first and the board's time scale.
 */
#include "game/menu/PracticeRun.h"

#include <algorithm>

#include "game/menu/GFWUIManager.h"

namespace quartet {

namespace {

// A chart with no speed never moves; its entries all stand at the song's start.
double secondsOf(const TileData& entry, const SongData& chart) { return chart.speed > 0 ? entry.time / chart.speed : 0.0; }

}  // namespace

// A point at 10 s begins at 8 s; one at 1.5 s begins at 0.
double PracticeRun::runStartSeconds() const { return std::max(0.0, startSeconds - LEAD_IN_SECONDS); }

std::size_t PracticeRun::firstEntry(const SongData& chart) const {
    const auto& entries = chart.tileData;
    // When no entry lies that late, the result is the number of entries, one past the last index.
    const auto first = std::find_if(entries.begin(), entries.end(), [&](const TileData& e) { return secondsOf(e, chart) >= startSeconds; });
    return static_cast<std::size_t>(first - entries.begin());
}

bool PracticeRun::validPercent(int percent) {
    // 75 passes, 72 is off the steps and 105 is out of range.
    return percent >= SLOWEST_PERCENT && percent <= FASTEST_PERCENT && percent % STEP_PERCENT == 0;
}

double PracticeRun::lastEntrySeconds(const SongData& chart) {
    double last = 0;
    for (const TileData& entry : chart.tileData) last = std::max(last, secondsOf(entry, chart));
    return last;
}

const PracticeRun* PracticeRun::ofThisRun() {
    const GFWUIManager* ui = GFWUIManager::instance;
    // Points into the manager's own optional, so use it only while that run stays set.
    return ui && ui->practice ? &*ui->practice : nullptr;
}

float PracticeRun::boardTimeScale() {
    const PracticeRun* run = ofThisRun();
    return run ? run->speed() : 1.0f;
}

}  // namespace quartet
