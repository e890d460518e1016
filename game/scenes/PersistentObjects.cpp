/*
 * Turns a configuration into settings, then sets up six objects in the current engine with one
 * component on each. The ad controller, the integration and the remote fetch are handed the same
 * APIData pointer, so they work on one asset rather than on copies. Values go from the
 * configuration into the settings first, which lets a caller adjust them before the objects are
 * built.
 */
#include "game/scenes/PersistentObjects.h"

#include "engine/core/Engine.h"
#include "game/common/GFW_Variables.h"
#include "game/integration/FirebaseManager.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/integration/Integration.h"
#include "game/integration/LevelStats.h"
#include "game/integration/ServerReqData.h"

namespace quartet {

PersistentObjects::Settings PersistentObjects::from(const Configuration& configuration) {
    // The APIData is copied into the shared asset, so later edits to the configuration do not
    // reach it. The braces fill the first four fields in their declared order.
    Settings settings{std::make_shared<APIData>(configuration.apiData), configuration.adMob, configuration.integration,
                      configuration.remoteSettings};
    settings.databaseUrl = configuration.songDatabase.url;
    settings.databaseSecret = configuration.songDatabase.secret;
    // production still has its default of true here; a caller that wants the songs downloaded
    // changes it before build.
    return settings;
}

void PersistentObjects::build(const Settings& settings) {
    engine::Engine& e = engine::Engine::current();
    auto& variables = e.createObject("GFW_Variables").addComponent<GFW_Variables>();
    variables.IS_PRODUCTION = settings.production;
    variables.DATABASE_URL = settings.databaseUrl;
    variables.AUTH_KEY = settings.databaseSecret;

    auto& ads = e.createObject("AdmobManager").addComponent<GoogleAdMobController>();
    ads.apiData = settings.apiData;
    ads.adSettings = settings.adMob;

    auto& integration = e.createObject("Integration").addComponent<Integration>();
    integration.apiData = settings.apiData;
    integration.adjustStartEventToken = settings.integration.adjustStartEventToken;

    auto& levels = e.createObject("LevelStats").addComponent<LevelStats>();
    levels.Level_Based_Game = LEVEL_BASED_GAME;
    levels.Session_Based_Game = SESSION_BASED_GAME;

    e.createObject("FirebaseManager").addComponent<FirebaseManager>();

    auto& fetcher = e.createObject("ServerReqData").addComponent<ServerReqData>();
    fetcher.apiData = settings.apiData;
    fetcher.url = settings.remoteSettings.url;
    fetcher.TestMode = settings.remoteSettings.testMode;
}

}  // namespace quartet
