/*
 * Reads the song's stored count, takes the larger of it and the run's, and writes the result back
 * even when it is unchanged.
 */
#include "game/board/BestStars.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "game/menu/GFWUIManager.h"

namespace quartet {

void storeBestStars(int stars) {
    engine::SettingsStore& settings = engine::engine().settings();
    // Without a UI manager, runs of different songs share the bare "Star Count" key.
    const std::string key = "Star Count" + (GFWUIManager::instance ? GFWUIManager::instance->GetCurrentsongName() : std::string());
    int best = stars;
    if (settings.hasKey(key) && settings.getInt(key) > best) best = settings.getInt(key);
    settings.setInt(key, best);
}

}  // namespace quartet
