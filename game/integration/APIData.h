#pragma once
// The one settings asset of the advertising and attribution layer, shared by reference between
// the components that read it. Its values come from the game's configuration file; the remote
// settings fetch overwrites the fields marked "fetched" for the running application only.
// Parallel milestone arrays are indexed together: each event-name array must be at least as
// long as its threshold array, and AdCount at least as long as AdCountEventName.
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace quartet {

struct APIData {
    // Ads switch: the ad controller starts the ad service and offers app-open ads only when true.
    bool isAdEnabled = false;
    // First-launch sampling threshold for Singular, compared with a clock second 0-59; fetched.
    int SingularTime = 0;
    // Closed-interstitial count at which Singular is started; fetched.
    int SingularAdCount = 0;
    // Singular key (secret); fetched.
    std::string SingularAPIKey;
    // Singular secret (secret); fetched.
    std::string SingularSecretKey;
    // Sampling threshold for Tenjin.
    int TenjinTime = 0;
    // Tenjin ad count; only logged.
    int TenjinAdCount = 0;
    // Not read by the game.
    std::string TenjinId;
    // Sampling threshold for Kochava.
    int KochavaTime = 0;
    // Kochava ad count; only logged.
    int KochavaAdCount = 0;
    // Not read by the game.
    std::string KochavaId;
    // Sampling threshold for Adjust; fetched.
    int AdjustTime = 0;
    // Closed-interstitial count at which Adjust is started; fetched.
    int AdjustAdCount = 0;
    // The Adjust app token (secret); fetched.
    std::string AdjustId;
    // Adjust environment: 0 production, any other value sandbox; fetched.
    int Sandbox = 0;
    // Test threshold; fetched.
    int TestingTime = 0;
    // Test ad count; fetched.
    int TestingAdCount = 0;
    // Not read by the game.
    std::vector<int> kochavaTriggerLevelReached;
    // Not read by the game.
    std::vector<std::string> kochavaTriggerLevelReachedEventname;
    // The level milestones: thresholds of levels played.
    std::vector<int> SingularTriggerLevelReached;
    // Singular event name per level milestone.
    std::vector<std::string> SingularTriggerLevelReachedEventname;
    // Not read by the game.
    std::vector<int> FirebaseTriggeredLevelReached;
    // Analytics event name per level milestone.
    std::vector<std::string> FirebaseTriggeredLevelReachedEventname;
    // Not read by the game.
    std::vector<int> AdjustTriggeredLevelReached;
    // Adjust event token per level milestone.
    std::vector<std::string> AdjustTriggeredLevelReachedEventname;
    // Not read by the game.
    std::vector<int> TenjinTriggeredLevelReached;
    // Not read by the game.
    std::vector<std::string> TenjinTriggeredLevelReachedEventname;
    // Not read by the game.
    std::vector<int> SingularTriggerSessionReached;
    // Singular event name per session milestone.
    std::vector<std::string> SingularTriggerSessionReachedEventname;
    // The session milestones: thresholds of completed songs.
    std::vector<int> kochavaTriggerSessionReached;
    // Not read by the game.
    std::vector<std::string> kochavaTriggerSessionReachedEventname;
    // Not read by the game.
    std::vector<int> FirebaseTriggeredSessionReached;
    // Analytics event name per session milestone.
    std::vector<std::string> FirebaseTriggeredSessionReachedEventname;
    // Not read by the game.
    std::vector<int> AdjustTriggeredSessionReached;
    // Adjust event token per session milestone.
    std::vector<std::string> AdjustTriggeredSessionReachedEventname;
    // Not read by the game.
    std::vector<int> TenjinSessionLevelReached;
    // Not read by the game.
    std::vector<std::string> TenjinTriggeredSessionReachedEventname;
    // Closed-interstitial counts that trigger an analytics event.
    std::vector<int> AdCount;
    // Analytics event name per entry of AdCount.
    std::vector<std::string> AdCountEventName;
    // Interstitial ad unit identifier.
    std::string interstitialAndroidAdID;
    // Rewarded ad unit identifier.
    std::string rewardedAndroidAdID;
    // App-open ad unit identifier.
    std::string appOpenAndroidAdID;
    // The text the share button sends; fetched (from "URL").
    std::string shareURL;

    static constexpr auto jsonFields() {
        return std::tuple{
            engine::field("isAdEnabled", &APIData::isAdEnabled),
            engine::field("SingularTime", &APIData::SingularTime),
            engine::field("SingularAdCount", &APIData::SingularAdCount),
            engine::field("SingularAPIKey", &APIData::SingularAPIKey),
            engine::field("SingularSecretKey", &APIData::SingularSecretKey),
            engine::field("TenjinTime", &APIData::TenjinTime),
            engine::field("TenjinAdCount", &APIData::TenjinAdCount),
            engine::field("TenjinId", &APIData::TenjinId),
            engine::field("KochavaTime", &APIData::KochavaTime),
            engine::field("KochavaAdCount", &APIData::KochavaAdCount),
            engine::field("KochavaId", &APIData::KochavaId),
            engine::field("AdjustTime", &APIData::AdjustTime),
            engine::field("AdjustAdCount", &APIData::AdjustAdCount),
            engine::field("AdjustId", &APIData::AdjustId),
            engine::field("Sandbox", &APIData::Sandbox),
            engine::field("TestingTime", &APIData::TestingTime),
            engine::field("TestingAdCount", &APIData::TestingAdCount),
            engine::field("kochavaTriggerLevelReached", &APIData::kochavaTriggerLevelReached),
            engine::field("kochavaTriggerLevelReachedEventname", &APIData::kochavaTriggerLevelReachedEventname),
            engine::field("SingularTriggerLevelReached", &APIData::SingularTriggerLevelReached),
            engine::field("SingularTriggerLevelReachedEventname", &APIData::SingularTriggerLevelReachedEventname),
            engine::field("FirebaseTriggeredLevelReached", &APIData::FirebaseTriggeredLevelReached),
            engine::field("FirebaseTriggeredLevelReachedEventname", &APIData::FirebaseTriggeredLevelReachedEventname),
            engine::field("AdjustTriggeredLevelReached", &APIData::AdjustTriggeredLevelReached),
            engine::field("AdjustTriggeredLevelReachedEventname", &APIData::AdjustTriggeredLevelReachedEventname),
            engine::field("TenjinTriggeredLevelReached", &APIData::TenjinTriggeredLevelReached),
            engine::field("TenjinTriggeredLevelReachedEventname", &APIData::TenjinTriggeredLevelReachedEventname),
            engine::field("SingularTriggerSessionReached", &APIData::SingularTriggerSessionReached),
            engine::field("SingularTriggerSessionReachedEventname", &APIData::SingularTriggerSessionReachedEventname),
            engine::field("kochavaTriggerSessionReached", &APIData::kochavaTriggerSessionReached),
            engine::field("kochavaTriggerSessionReachedEventname", &APIData::kochavaTriggerSessionReachedEventname),
            engine::field("FirebaseTriggeredSessionReached", &APIData::FirebaseTriggeredSessionReached),
            engine::field("FirebaseTriggeredSessionReachedEventname", &APIData::FirebaseTriggeredSessionReachedEventname),
            engine::field("AdjustTriggeredSessionReached", &APIData::AdjustTriggeredSessionReached),
            engine::field("AdjustTriggeredSessionReachedEventname", &APIData::AdjustTriggeredSessionReachedEventname),
            engine::field("TenjinSessionLevelReached", &APIData::TenjinSessionLevelReached),
            engine::field("TenjinTriggeredSessionReachedEventname", &APIData::TenjinTriggeredSessionReachedEventname),
            engine::field("AdCount", &APIData::AdCount),
            engine::field("AdCountEventName", &APIData::AdCountEventName),
            engine::field("interstitialAndroidAdID", &APIData::interstitialAndroidAdID),
            engine::field("rewardedAndroidAdID", &APIData::rewardedAndroidAdID),
            engine::field("appOpenAndroidAdID", &APIData::appOpenAndroidAdID),
            engine::field("shareURL", &APIData::shareURL)
        };
    }
};

}  // namespace quartet
