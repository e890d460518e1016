#pragma once
// The one component through which the game uses the advertising service: it keeps one
// interstitial and one rewarded advertisement loaded, shows them when a screen asks and calls
// the screen back when the advertisement is over, reports revenue to the two attribution
// services, counts closed interstitials for the milestone reporting, and offers banner,
// app-open, inspector and consent operations to scene controls.
//
// Threads: the service delivers load results and events on its own thread. Status messages are
// handed from there to the log at the main thread's next hand-off step (frame step 6); every
// handler that touches a field, the settings store or a caller's callback is handed over whole
// and runs on the main thread. "Initialization complete." and "App State is ..." are written at
// once, on the thread that reports them.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AdService.h"
#include "game/integration/APIData.h"
#include "game/integration/Configuration.h"

namespace quartet {

/// The application's state as the ad service's application-state notifier reports it.
enum class AppState { Background, Foreground };

class GoogleAdMobController : public engine::Component {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    static inline GoogleAdMobController* AdmobManager = nullptr;  // the one controller

    /// How long a loaded app-open advertisement may be shown.
    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
    static constexpr const char* REWARDED_WATCHED_KEY = "RewardedWatched";
    static constexpr const char* AD_CLOSE_KEY = "AdClose";
    static constexpr const char* CONSENT_SCENE = "GoogleUmpScene";

    std::string version = "2.1";
    std::shared_ptr<APIData> apiData;    // scene: the shared settings asset
    GoogleAdMobSettings adSettings;      // scene: test device, request keyword, banner ad unit
    WallClock clock = std::chrono::system_clock::now;  // the device's clock, for the app-open expiry
    std::function<void()> OnRewardedLoaded;
    std::function<void()> OnRewardedEarned;
    bool canShowRewardad = false;
    bool canShowInterstitialad = false;
    std::function<void()> OnInterstitialAdShowed;

    void awake() override;
    void start() override;

    void RequestAndLoadInterstitialAd();
    /// Shows the interstitial and calls back when it closes, or calls back at once when none is ready.
    void ShowInterstitialAd(std::function<void()> callBack);
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    /// Shows the rewarded advertisement and calls back when it closes; without one, never calls back.
    void ShowRewardedAd(std::function<void()> callBack);
    void RequestBannerAd();
    void DestroyBannerAd();
    void RequestAndLoadAppOpenAd();
    void DestroyAppOpenAd();
    void ShowAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    /// The application went to the background or came back; may be called on any thread.
    void OnAppStateChanged(AppState state);
    void OpenAdInspector();
    void LoadUmpScene();

private:
    engine::AdService& ads() const;
    void startAdService();
    engine::AdRequest CreateAdRequest() const;
    void PrintStatus(std::string message) const;

    void interstitialLoaded(const engine::LoadResult& result);
    void interstitialClosed();
    void interstitialFailedToShow(const std::weak_ptr<engine::FullScreenAd>& ad, const engine::AdError& error);
    void rewardedLoaded(const engine::LoadResult& result);
    void rewardedClosed();
    void rewardedFailedToShow(const std::weak_ptr<engine::FullScreenAd>& ad, const engine::AdError& error);
    void rewardGranted(const engine::Reward& reward);
    void appOpenLoaded(const engine::LoadResult& result);
    void appOpenFailedToShow(const std::weak_ptr<engine::FullScreenAd>& ad, const engine::AdError& error);
    void handleInterstitialRevenue(const engine::AdValue& value);
    void handleRewardedRevenue(const engine::AdValue& value);
    void reportRevenue(const engine::AdValue& value, const engine::FullScreenAdPtr& ad);

    std::chrono::system_clock::time_point appOpenExpireTime;
    engine::FullScreenAdPtr appOpenAd;
    engine::BannerViewPtr bannerView;
    engine::FullScreenAdPtr interstitialAd;
    engine::FullScreenAdPtr rewardedAd;
};

}  // namespace quartet
