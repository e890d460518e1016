/*
 * Keeps running totals in the settings store and passes each new total to Integration, which
 * compares it with the milestones. A level adds to its total once per level and difficulty, while
 * a session is added on every call, replays included. Without an Integration component the totals
 * are still saved but nothing is reported.
 */
#include "game/integration/LevelStats.h"

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "game/integration/Integration.h"

namespace quartet {

namespace {
constexpr const char* LEVELS_PLAYED_KEY = "LevelsPlayed";
constexpr const char* SESSIONS_PLAYED_KEY = "SessionsPlayed";
}  // namespace

void LevelStats::awake() {
    if (instance && instance != this) {
        engine::destroy(gameObject());
        return;
    }
    bindInstance(instance);
    gameObject().dontDestroyOnLoad();
}

// Must run before the first UpdateLevelPlayed; otherwise counting would restart from 0 and
// overwrite the stored total.
void LevelStats::start() { levelsPlayed = engine::engine().settings().getInt(LEVELS_PLAYED_KEY, 0); }

void LevelStats::UpdateLevelPlayed(const std::string& diff, int level) {
    engine::SettingsStore& settings = engine::engine().settings();
    // Level 12 with "Hard" gives the key "12Hard", so each difficulty of a level counts
    // separately.
    const std::string levelKey = std::to_string(level) + diff;
    if (settings.getInt(levelKey, 0) == 0 && Level_Based_Game) {
        settings.setInt(levelKey, 1);
        ++levelsPlayed;
        settings.setInt(LEVELS_PLAYED_KEY, levelsPlayed);
        engine::log("Levels played   " + std::to_string(levelsPlayed));
        if (Integration::instance) Integration::instance->OnLevelReached(levelsPlayed);
    } else {
        engine::log("level completed previously");
    }
    if (Session_Based_Game) {
        const int sessions = settings.getInt(SESSIONS_PLAYED_KEY, 0) + 1;
        settings.setInt(SESSIONS_PLAYED_KEY, sessions);
        engine::log(std::to_string(sessions));
        if (Integration::instance) Integration::instance->OnSessionReached(sessions);
    }
}

}  // namespace quartet
