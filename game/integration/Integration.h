#pragma once
// The milestone reporting: decides once per installation which attribution services it is
// registered for (by the second of the clock at the deciding launch), starts Singular and Adjust
// when the player has closed a set number of interstitials and again at every later launch, and
// reports level, session and ad-count milestones as named events. Thresholds and names come
// from the shared APIData; an event-name array shorter than its threshold array is reported
// once and its missing milestones are skipped, never read past the end.
#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "game/integration/APIData.h"

namespace quartet {

class Integration : public engine::Component {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    static inline Integration* instance = nullptr;  // the one component

    std::shared_ptr<APIData> apiData;  // scene: the shared settings asset
    std::string SingularKey = "Singular";
    std::string KochavaKey = "Kochava";
    std::string TenjinKey = "Tenjin";
    std::string AdjustKey = "Adjust";
    std::string FirstTime = "FirstTime";
    std::string Registered = "Registered";
    std::string NotRegistered = "NotRegistered";
    std::string SingularRegInit = "SingularRegInit";
    std::string KochavaRegInit = "KochavaRegInit";
    std::string TenjinRegInit = "TenjinRegInit";
    std::string AdjustRegInit = "AdjustRegInit";
    std::string adjustStartEventToken;                  // scene: the Adjust event reported when Adjust starts
    WallClock clock = std::chrono::system_clock::now;  // the device's clock, read for its seconds

    void awake() override;

    /// Registration: decides each service's registration at the first launch with settings.
    void Initialized();
    /// Restart at launch of the services the ad-count trigger once started.
    void StartSDK();
    /// Start on the ad count: Singular and Adjust start when the closed interstitials reach their counts.
    void InitSDK();
    /// Ad milestones: the analytics event of every AdCount entry equal to the count.
    void AdcountImpression(int addcount);
    /// Session milestones reached by the number of completed songs or sessions.
    void OnSessionReached(int sessionNumber);
    /// Level milestones reached by the number of levels played.
    void OnLevelReached(int levelNumber);

private:
    struct MilestoneKind;  // one walk's thresholds, names, key and log lines

    void walkMilestones(const MilestoneKind& kind, int reached);
    void startAdjust();
    /// How many entries the walk can use: the threshold count, cut to the shortest partner;
    /// each short partner is reported once.
    std::size_t usableEntries(const char* thresholdsName, std::size_t count,
                              std::initializer_list<std::pair<const char*, std::size_t>> partners);

    std::set<std::string> reportedShortArrays_;
};

}  // namespace quartet
