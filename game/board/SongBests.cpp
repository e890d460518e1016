/*
 * Keeps a song's three bests in the settings store, each judged on its own, so the stored set can
 * mix values from different runs.
 */
#include "game/board/SongBests.h"

#include "engine/storage/SettingsStore.h"

namespace quartet {

namespace {

void keepBetter(engine::SettingsStore& settings, const std::string& key, int value) {
    // The hasKey test lets a first result of 0 be written; after that a tie writes nothing.
    if (!settings.hasKey(key) || value > settings.getInt(key)) settings.setInt(key, value);
}

}  // namespace

SongBests SongBests::read(const engine::SettingsStore& settings, const std::string& songName) {
    return {settings.getInt(SCORE_KEY + songName), settings.getInt(ACCURACY_KEY + songName), settings.getInt(COMBO_KEY + songName)};
}

void SongBests::storeBetter(engine::SettingsStore& settings, const std::string& songName, const SongBests& run) {
    keepBetter(settings, SCORE_KEY + songName, run.score);
    keepBetter(settings, ACCURACY_KEY + songName, run.accuracyHundredths);
    keepBetter(settings, COMBO_KEY + songName, run.combo);
}

}  // namespace quartet
