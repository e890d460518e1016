/*
 * Runs one coroutine per launch that takes the settings from the network into the shared APIData
 * and on to Integration. Each step of Fetch() relies on the one before: a parsed document fills
 * serverData, its secrets are registered with the log, the copy updates APIData, and test mode
 * then overwrites part of that copy. Integration is called last, so it decides on the final
 * thresholds.
 */
#include "game/integration/ServerReqData.h"

#include <cassert>
#include <initializer_list>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/integration/Integration.h"

namespace quartet {

void ServerReqData::awake() {
    if (instance) {
        engine::destroy(gameObject());
        return;
    }
    gameObject().dontDestroyOnLoad();
    bindInstance(instance);
    assert(apiData && "the scene sets the settings fetcher's APIData");
}

void ServerReqData::start() {
    // Without an address Fetch() never runs, so Integration isn't started from here either.
    if (url.empty()) {
        engine::log("remote settings: no address is configured (remoteSettings.url); the shipped settings are used");
        return;
    }
    startRoutine(Fetch());
}

engine::Routine ServerReqData::Fetch() {
    const engine::HttpResult answer = co_await engine::engine().http().get(url, engine::HttpOptions::text());
    // The client has logged every outcome that is not a 2xx answer, with the address and the status.
    if (!answer.ok()) co_return;
    engine::log("json");
    engine::Result<ServerData> document = ServerData::Parse(answer.text());
    if (!document) {
        engine::logWarning("remote settings: the answer is not a settings document: " + document.error().message +
                           "; the settings are unchanged");
        co_return;
    }
    serverData = std::move(*document);
    KeepSecretsOutOfTheLog();
    CopyIntoAPIData();
    if (TestMode) ApplyTestMode();
    if (Integration* integration = Integration::instance) {
        integration->Initialized();
        integration->StartSDK();
    }
}

void ServerReqData::KeepSecretsOutOfTheLog() {
    engine::Log& log = engine::engine().log();
    // Registered before the copy, so the values are known to the log before other code can read
    // them from APIData.
    for (const std::string* secret : {&serverData.SingularAPIKey, &serverData.SingularSecretKey, &serverData.AdjustId})
        log.addSecret(*secret);
}

// Copies without conditions: a 0 or empty text in serverData replaces the earlier setting too.
void ServerReqData::CopyIntoAPIData() {
    APIData& api = *apiData;
    api.SingularTime = serverData.Time;
    api.SingularAdCount = serverData.SingularAdCount;
    api.SingularAPIKey = serverData.SingularAPIKey;
    api.SingularSecretKey = serverData.SingularSecretKey;
    api.AdjustAdCount = serverData.AdjustAdCount;
    api.AdjustId = serverData.AdjustId;
    api.AdjustTime = serverData.AdjustTime;
    api.Sandbox = serverData.Sandbox;
    api.shareURL = serverData.URL;
    api.TestingAdCount = serverData.TestingCount;
    api.TestingTime = serverData.TestingTime;
}

// Must follow CopyIntoAPIData(), which sets TestingTime and TestingAdCount. With a TestingTime of
// 30, all four times become 30, including Tenjin's and Kochava's, which the document can't set
// itself.
void ServerReqData::ApplyTestMode() {
    APIData& api = *apiData;
    api.TenjinTime = api.SingularTime = api.AdjustTime = api.KochavaTime = api.TestingTime;
    api.TenjinAdCount = api.SingularAdCount = api.AdjustAdCount = api.KochavaAdCount = api.TestingAdCount;
}

}  // namespace quartet
