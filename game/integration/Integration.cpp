/*
 * Turns stored counters and the values of APIData into attribution starts and milestone events.
 * Initialized settles each service's registration from the local clock second and then runs
 * InitSDK, which starts Singular or Adjust once the closed-interstitial count matches and leaves a
 * flag that StartSDK reads at a later launch. Level and session milestones share walkMilestones,
 * where one stored key per array position stops a repeat; ad-count events keep no such key. Almost
 * all state lives in the settings store, so the key strings must stay stable between releases, and
 * apiData must be filled before these methods run.
 */
#include "game/integration/Integration.h"

#include <algorithm>
#include <cassert>
#include <ctime>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"

namespace quartet {

namespace {

// Must stay the same string as GoogleAdMobController::AD_CLOSE_KEY; with a different one InitSDK
// would read the default 0 instead of the stored count.
constexpr const char* AD_CLOSE_KEY = "AdClose";
// The array index is appended, giving EventLevelReached0 for the first threshold. Renaming a
// prefix makes installations forget what they have reported and send those milestones again.
constexpr const char* EVENT_LEVEL_REACHED = "EventLevelReached";
constexpr const char* EVENT_SESSION_REACHED = "EventSessionReached";
constexpr int LAST_SECOND = 59;

engine::SettingsStore& settings() { return engine::engine().settings(); }
engine::Services& services() { return engine::engine().services(); }

// Returns 0 to 59 in the device's local time. localtime_r fills the caller's own struct, so no
// static buffer is shared with other threads.
int localSecond(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return std::min(local.tm_sec, LAST_SECOND);  // a leap second counts as the minute's last
}

}  // namespace

// The event vectors run parallel to thresholds: entry i of each belongs to threshold i. The
// vectors are references into APIData, so a value of this type must not outlive that asset; the
// name strings serve only the short-array warning.
struct Integration::MilestoneKind {
    const char* keyPrefix;
    const char* thresholdsName;
    const std::vector<int>& thresholds;
    const char* analyticsName;
    const std::vector<std::string>& analyticsEvents;
    const char* singularName;
    const std::vector<std::string>& singularEvents;
    const char* adjustName;
    const std::vector<std::string>& adjustTokens;
    bool logsEveryReport;  // the level walk writes its Firebase and Event lines
};

void Integration::awake() {
    // A second component removes its own object and returns before binding, so the first one stays
    // the registered instance.
    if (instance) {
        engine::destroy(gameObject());
        return;
    }
    bindInstance(instance);
    gameObject().dontDestroyOnLoad();
    assert(apiData && "the scene sets the milestone reporting's APIData");
}

// ---- registration and start ----

void Integration::Initialized() {
    // Read once before the loop, so the four services are judged against the same second.
    const int second = localSecond(clock());
    struct Service {
        const std::string& key;
        int time;
        int adCount;
        const char* notFirstTime;
        const char* colour;
        const char* timePrefix;
        const char* countInfix;
    };
    const Service services[] = {
        {SingularKey, apiData->SingularTime, apiData->SingularAdCount, "Singular Not opening first time", "Greeneye",
         "Singular time   ", "  Singular ad count   "},
        {KochavaKey, apiData->KochavaTime, apiData->KochavaAdCount, "Kochava Not opening first time", "Blueeye",
         "Kochava time   ", "  Kochava ad count   "},
        {TenjinKey, apiData->TenjinTime, apiData->TenjinAdCount, "Tenjin Not opening first time", "Pinkeye",
         "Tenjin time   ", "  Tenjin ad count   "},
        {AdjustKey, apiData->AdjustTime, apiData->AdjustAdCount, "Adjust Not opening first time", "Whiteeye",
         "Adjust time   ", "  Adjust ad count   "},
    };
    for (const Service& s : services) {
        // A missing key reads as FirstTime, which means undecided; any other stored value is final
        // and is left alone.
        if (settings().getString(s.key, FirstTime) != FirstTime) {
            engine::log(s.notFirstTime);
        } else if (s.time < second) {
            settings().setString(s.key, NotRegistered);
        } else {
            settings().setString(s.key, Registered);
            engine::log(s.colour);
            engine::log(s.timePrefix + std::to_string(s.time) + s.countInfix + std::to_string(s.adCount));
        }
    }
    // Runs after the loop because it reads the registrations just written. A service with an ad
    // count of 0 can therefore start here on a fresh installation, whose closed count is also 0.
    InitSDK();
}

void Integration::InitSDK() {
    const int closed = settings().getInt(AD_CLOSE_KEY, 0);
    if (closed == apiData->SingularAdCount && settings().getString(SingularKey) == Registered) {
        engine::log("Singular Initialization");
        settings().setInt(SingularRegInit, 1);
        services().singular().start({});
        services().singular().event("GreenEye");
        engine::log("GREENEYE");
        services().analytics().logEvent("Blackeye");
    }
    if (closed == apiData->AdjustAdCount && settings().getString(AdjustKey) == Registered) {
        startAdjust();
        engine::log("Adjust Init");
        services().adjust().event(adjustStartEventToken);
        engine::log("Adjust Event Trigger");
        settings().setInt(AdjustRegInit, 1);
        services().analytics().logEvent("whiteeye");
    }
}

// Relies on the stored flags alone, without looking at the registration or the ad count again, and
// sends no start event.
void Integration::StartSDK() {
    if (settings().getInt(SingularRegInit, 0) == 1) services().singular().start({});
    if (settings().getInt(AdjustRegInit, 0) == 1) startAdjust();
}

void Integration::startAdjust() {
    // Only 0 selects production; any other number selects the sandbox.
    const auto environment = apiData->Sandbox == 0 ? engine::AttributionEnvironment::Production
                                                   : engine::AttributionEnvironment::Sandbox;
    services().adjust().start({apiData->AdjustId, environment});
}

// ---- milestones ----

std::size_t Integration::usableEntries(const char* thresholdsName, std::size_t count,
                                       std::initializer_list<std::pair<const char*, std::size_t>> partners) {
    // With 5 thresholds and partners of 5, 3 and 4 entries the result is 3, and the partners of 3
    // and 4 are each named in a warning. Partners longer than count are ignored.
    std::size_t usable = count;
    for (const auto& [name, size] : partners) {
        if (size >= count) continue;
        usable = std::min(usable, size);
        // The cut above comes first, so a partner that was already reported still shortens the
        // walk; only its warning is dropped.
        if (!reportedShortArrays_.insert(name).second) continue;
        engine::logWarning(fmt::format("Configuration error: APIData.{} has {} entries, fewer than the {} of APIData.{}; "
                                       "the milestones from index {} on are skipped",
                                       name, size, count, thresholdsName, size));
    }
    return usable;
}

void Integration::walkMilestones(const MilestoneKind& kind, int reached) {
    const std::size_t usable = usableEntries(kind.thresholdsName, kind.thresholds.size(),
                                             {{kind.analyticsName, kind.analyticsEvents.size()},
                                              {kind.singularName, kind.singularEvents.size()},
                                              {kind.adjustName, kind.adjustTokens.size()}});
    for (std::size_t i = 0; i < usable; ++i) {
        const std::string key = kind.keyPrefix + std::to_string(i);
        // The stored value is 1 or absent while a milestone is unreported and 0 afterwards. Every
        // index is checked, so thresholds need no order: with 5, 10, 20 and a reached value of 12,
        // the first two are sent now and neither is sent again at 13.
        if (reached < kind.thresholds[i] || settings().getInt(key, 1) != 1) continue;
        const std::string& analyticsEvent = kind.analyticsEvents[i];
        const std::string& singularEvent = kind.singularEvents[i];
        services().analytics().logEvent(analyticsEvent);
        if (services().singular().isStarted()) {
            services().singular().event(singularEvent);
            engine::log("Singular Level Triggered " + singularEvent);
        }
        services().adjust().event(kind.adjustTokens[i]);
        if (kind.logsEveryReport) {
            engine::log("Firebase Level Triggered " + analyticsEvent);
            engine::log("Event Level Triggered " + singularEvent);
        }
        // The mark belongs to the index, not to the threshold value, so reordering or inserting
        // entries in APIData attaches old marks to different milestones.
        settings().setInt(key, 0);
    }
}

void Integration::OnLevelReached(int levelNumber) {
    const APIData& a = *apiData;
    walkMilestones({EVENT_LEVEL_REACHED, "SingularTriggerLevelReached", a.SingularTriggerLevelReached,
                    "FirebaseTriggeredLevelReachedEventname", a.FirebaseTriggeredLevelReachedEventname,
                    "SingularTriggerLevelReachedEventname", a.SingularTriggerLevelReachedEventname,
                    "AdjustTriggeredLevelReachedEventname", a.AdjustTriggeredLevelReachedEventname, true},
                   levelNumber);
}

// Thresholds come from kochavaTriggerSessionReached, while the events go to analytics, Singular
// and Adjust.
void Integration::OnSessionReached(int sessionNumber) {
    const APIData& a = *apiData;
    walkMilestones({EVENT_SESSION_REACHED, "kochavaTriggerSessionReached", a.kochavaTriggerSessionReached,
                    "FirebaseTriggeredSessionReachedEventname", a.FirebaseTriggeredSessionReachedEventname,
                    "SingularTriggerSessionReachedEventname", a.SingularTriggerSessionReachedEventname,
                    "AdjustTriggeredSessionReachedEventname", a.AdjustTriggeredSessionReachedEventname, false},
                   sessionNumber);
}

void Integration::AdcountImpression(int addcount) {
    const APIData& a = *apiData;
    // Here the event names set the length and AdCount is the partner that may cut it. Nothing is
    // stored, so the same count passed twice logs its events twice, and duplicate entries in
    // AdCount each log their own.
    const std::size_t usable = usableEntries("AdCountEventName", a.AdCountEventName.size(), {{"AdCount", a.AdCount.size()}});
    for (std::size_t i = 0; i < usable; ++i)
        if (addcount == a.AdCount[i]) services().analytics().logEvent(a.AdCountEventName[i]);
}

}  // namespace quartet
