#pragma once
// An ad service that runs on this machine and behaves like the real one: loads take time, fill is
// drawn at random, a shown advertisement stays up for a while, and results and events arrive on
// the service's own thread. Its time is the engine's real-time clock, pushed in by followClock
// once a frame; the main thread waits there until the service thread has delivered everything
// due, and its random numbers come from a seed, so the same seed gives the same run. A build
// without threads (QUARTET_SINGLE_THREADED, the browser's) delivers on the main thread instead.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"
#include "engine/services/AdService.h"

namespace quartet::engine {

class Scheduler;

/// How the local service behaves; read from the game's configuration, which keeps every number
/// within the ranges below (the seed may be any integer).
struct LocalAdSettings {
    /// Longest load delay, advertisement or wait to close, in seconds: longer would stall the run.
    static constexpr float MAX_SECONDS = 120;
    /// Most a shown advertisement may earn, in millionths: a thousand units of the currency.
    static constexpr int MAX_PAID_VALUE_MICROS = 1'000'000'000;
    /// Most a rewarded advertisement may grant.
    static constexpr float MAX_REWARD_AMOUNT = 1000;

    /// Seconds from a load request to its result.
    float loadDelaySeconds = 1;
    /// Share of loads that get an advertisement, 0..1.
    float fillRate = 1;
    /// Every load ends in an error.
    bool failToLoad = false;
    /// Every show ends in a failure to show.
    bool failToShow = false;
    /// What each shown advertisement earns, in millionths.
    int paidValueMicros = 0;
    /// ISO 4217 code of what shown advertisements earn.
    std::string currencyCode = "USD";
    /// Seconds a full-screen advertisement stays up.
    float showSeconds = 5;
    /// Seconds into a full-screen advertisement before the viewer may close it.
    float closableAfterSeconds = 0;
    /// What a rewarded advertisement watched to its end grants.
    float rewardAmount = 1;
    /// The ad source name that loaded advertisements report.
    std::string adSourceName = "Local ad service";
    /// Seed of the fill draws.
    int seed = 1;

    /// The settings' JSON names.
    static constexpr auto jsonFields() {
        return std::tuple{field("loadDelaySeconds", &LocalAdSettings::loadDelaySeconds),
                          field("fillRate", &LocalAdSettings::fillRate),
                          field("failToLoad", &LocalAdSettings::failToLoad),
                          field("failToShow", &LocalAdSettings::failToShow),
                          field("paidValueMicros", &LocalAdSettings::paidValueMicros),
                          field("currencyCode", &LocalAdSettings::currencyCode),
                          field("showSeconds", &LocalAdSettings::showSeconds),
                          field("closableAfterSeconds", &LocalAdSettings::closableAfterSeconds),
                          field("rewardAmount", &LocalAdSettings::rewardAmount),
                          field("adSourceName", &LocalAdSettings::adSourceName),
                          field("seed", &LocalAdSettings::seed)};
    }
};

class LocalAdService : public AdService {
public:
    /// Hands main-thread work to the scheduler's posted work (frame step 6).
    LocalAdService(Scheduler& mainThread, LocalAdSettings settings);
    ~LocalAdService() override;
    LocalAdService(const LocalAdService&) = delete;
    LocalAdService& operator=(const LocalAdService&) = delete;

    void setIOSAppPauseOnBackground(bool pause) override;
    void setRequestConfiguration(const RequestConfiguration& configuration) override;
    void initialize(std::function<void()> onComplete) override;
    void load(AdFormat format, const std::string& adUnitId, const AdRequest& request, std::function<void(LoadResult)> done,
              ScreenOrientation orientation = ScreenOrientation::Portrait) override;
    BannerViewPtr createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    void openAdInspector(std::function<void(const std::optional<AdError>&)> closed) override;
    void runOnMainThread(std::function<void()> work) override;
    void followClock(double realSeconds) override;

    /// The advertisement on screen, if one is; the front end draws it as a card.
    std::optional<ShownAd> shownAd() const override;
    /// The card's close control: once it may be closed, the advertisement closes early (a rewarded one grants nothing).
    void closeShownAd() override;
    /// A click on the card.
    void clickShownAd() override;
    /// Where a loaded banner shows, if one does.
    std::optional<AdPosition> visibleBanner() const;
    /// The request configuration last set.
    RequestConfiguration requestConfiguration() const;
    /// Whether the application is to pause while a full-screen advertisement is in front.
    bool iosAppPauseOnBackground() const;

private:
    struct Core;  // the queue, the thread and the advertisements' states
    std::shared_ptr<Core> core_;
};

}  // namespace quartet::engine
