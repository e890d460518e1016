#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/integration/Configuration.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/MemoryFile.h"

namespace quartet::fuzz {

// The file is read over the defaults the game ships; a later log line that holds the configured
// secrets runs them through the log's redaction, as every line after start does.
void fuzzConfiguration(Input input) {
    static MemoryFile file;
    file.replace(input);
    engine::Log log;
    log.setSink({});
    const engine::Result<Configuration> configuration = loadConfiguration(QUARTET_SHIPPED_DEFAULTS, file.path(), log);
    if (!configuration) return;
    const APIData& api = configuration->apiData;
    log.warning(fmt::format("keys {} {} {} {} {} in {}", api.SingularAPIKey, api.SingularSecretKey, api.AdjustId, api.TenjinId,
                            api.KochavaId, asText(input)));
}

}  // namespace quartet::fuzz
