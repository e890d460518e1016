#pragma once
// Fetches the ads layer's remote settings once per launch, copies them over part of the shared
// APIData and then starts the milestone reporting. Only a 2xx answer whose body reads as a
// settings document (an object holding at least one of its keys, each of its type) is applied: a
// failed connection, an HTTP error status, or a body that is not a settings document (a refusal
// object sent with 200, an array, a key of the wrong type, no JSON) changes nothing and starts
// nothing, so an error answer is never taken for settings of zeros and empty texts.
// The first fetcher lives across scene loads; one created by a later scene destroys itself.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/integration/APIData.h"
#include "game/integration/ServerData.h"

namespace quartet {

class ServerReqData : public engine::Component {
public:
    ServerData serverData;             // the last document read
    std::shared_ptr<APIData> apiData;  // scene: the shared settings asset to update
    std::string url;                   // scene: the settings document's address; empty: nothing is fetched
    bool TestMode = false;             // scene: the test values replace every service's thresholds and ad counts

    void awake() override;
    void start() override;

private:
    static inline ServerReqData* instance = nullptr;  // the one fetcher

    engine::Routine Fetch();
    void KeepSecretsOutOfTheLog();
    void CopyIntoAPIData();
    void ApplyTestMode();
};

}  // namespace quartet
