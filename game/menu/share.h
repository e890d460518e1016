#pragma once
// Sharing the game and rating it: the share sheet gets the configured text, the rate button
// opens the game's page in the store.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/integration/APIData.h"

namespace quartet {

class share : public engine::Component {
public:
    std::string subject;              // not read
    std::string body;                 // not read
    std::shared_ptr<APIData> apiData;  // its shareURL is the shared text
    std::string storeAddress;          // setting: the store's web address, no trailing slash

    /// Opens the share sheet with the configured text at the end of this frame.
    void OnAndroidTextSharingClick();
    /// Sharing outside Android: nothing to do.
    void OniOSTextSharingClick();
    /// Opens the game's page in the store.
    void RateUs();

private:
    engine::Routine ShareText();
};

}  // namespace quartet
