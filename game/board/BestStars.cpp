/*
 * Writes a finished run's bests to the settings store. The star count is compared here with the
 * one kept for the song, while score, accuracy and combo go on to SongBests.
 */
#include "game/board/BestStars.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "game/board/RunStats.h"
#include "game/board/SongBests.h"
#include "game/menu/GFWUIManager.h"

namespace quartet {

namespace {
std::string songName() { return GFWUIManager::instance ? GFWUIManager::instance->GetCurrentsongName() : std::string(); }
}  // namespace

void storeBestStars(int stars) {
    engine::SettingsStore& settings = engine::engine().settings();
    const std::string key = "Star Count" + songName();
    int best = stars;
    if (settings.hasKey(key) && settings.getInt(key) > best) best = settings.getInt(key);
    settings.setInt(key, best);
}

void storeRunBests(int stars, int score) {
    engine::SettingsStore& settings = engine::engine().settings();
    // Opened before the first write so that the star count falls inside it too; it closes on both
    // ways out, including the return without run statistics.
    const engine::SettingsStore::Batch bests(settings);
    storeBestStars(stars);
    const RunStats* stats = RunStats::instance;
    if (!stats) return;
    SongBests::storeBetter(settings, songName(), {score, stats->run.accuracyHundredths(), stats->run.maxCombo});
}

}  // namespace quartet
