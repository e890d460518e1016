#pragma once
// The front to a mobile advertising service. Like the real services, an implementation delivers
// load results and advertisement events on a thread of its own: handlers must only hand work on
// (runOnMainThread) or write the log, never touch game state or wait for the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quartet::engine {

/// The kinds of full-screen advertisement.
enum class AdFormat { Interstitial, Rewarded, AppOpen };

/// Which way up an app-open advertisement is laid out.
enum class ScreenOrientation { Portrait, Landscape };

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };

/// Why a load, a show or the inspector failed.
struct AdError {
    /// The service's number for the failure.
    int code = 0;
    /// What went wrong, in words.
    std::string message;
    /// The code and the message together, as the service's full error text.
    std::string fullText() const { return "Code " + std::to_string(code) + ": " + message; }
};

/// What one ad load asks for.
struct AdRequest {
    /// What the content around the advertisement is about.
    std::vector<std::string> keywords;
};

/// Whether requests treat the user as a child, for the service's rules on such audiences.
enum class ChildDirectedTreatment { Unspecified, True, False };

/// Settings every later request carries.
struct RequestConfiguration {
    /// Devices that get test advertisements.
    std::vector<std::string> testDeviceIds;
    /// Whether requests treat the user as a child.
    ChildDirectedTreatment childDirected = ChildDirectedTreatment::Unspecified;
};

/// What an advertisement earned: a value in millionths of the currency unit, and the currency.
struct AdValue {
    /// The value in millionths of the currency unit.
    std::int64_t valueMicros = 0;
    /// ISO 4217, such as "USD".
    std::string currencyCode;
};

/// What a rewarded advertisement grants when watched to its end.
struct Reward {
    /// How much of the game's reward.
    double amount = 0;
};

/// Where a loaded advertisement came from.
struct ResponseInfo {
    /// The ad network that served it.
    std::string adSourceName;
};

/// The banner size every service offers.
struct AdSize {
    /// Width of the banner.
    int width = 320;
    /// Height of the banner.
    int height = 50;
};

/// Handlers of a full-screen advertisement's events; an empty one is skipped.
struct FullScreenAdEvents {
    /// It came on screen.
    std::function<void()> opened;
    /// It left the screen.
    std::function<void()> closed;
    /// It was counted as seen.
    std::function<void()> impression;
    /// It was clicked.
    std::function<void()> clicked;
    /// It could not be shown.
    std::function<void(const AdError&)> failedToShow;
    /// It earned a value.
    std::function<void(const AdValue&)> paid;
};

/// A loaded interstitial, rewarded or app-open advertisement. It can be shown once.
class FullScreenAd {
public:
    /// Advertisements are owned and released through this interface.
    virtual ~FullScreenAd() = default;
    /// Interstitial, rewarded or app-open.
    virtual AdFormat format() const = 0;
    /// Replaces the handlers its events go to.
    virtual void setEvents(FullScreenAdEvents events) = 0;
    /// Puts it on screen; a rewarded one reports its reward to onReward. A second show fails to show.
    virtual void show(std::function<void(const Reward&)> onReward = {}) = 0;
    /// Whether it can still be shown (not shown yet, not destroyed).
    virtual bool canShowAd() const = 0;
    /// Where it came from.
    virtual ResponseInfo responseInfo() const = 0;
    /// Releases it; a later show fails to show.
    virtual void destroy() = 0;
};

/// A loaded advertisement, shared by the game and the service that shows it.
using FullScreenAdPtr = std::shared_ptr<FullScreenAd>;

/// The end of a load: an advertisement, an error, or neither (no fill).
struct LoadResult {
    /// Set when the load was filled.
    FullScreenAdPtr ad;
    /// Set when the load failed.
    std::optional<AdError> error;
};

/// Handlers of a banner's events; an empty one is skipped.
struct BannerEvents {
    /// An advertisement was loaded into it.
    std::function<void()> loaded;
    /// A load failed.
    std::function<void(const AdError&)> loadFailed;
    /// It was counted as seen.
    std::function<void()> impression;
    /// It was clicked.
    std::function<void()> clicked;
    /// It opened an overlay over the game.
    std::function<void()> opened;
    /// The overlay closed.
    std::function<void()> closed;
    /// It earned a value.
    std::function<void(const AdValue&)> paid;
};

/// A banner at a fixed place of the screen.
class BannerView {
public:
    /// Banners are owned and released through this interface.
    virtual ~BannerView() = default;
    /// Replaces the handlers its events go to.
    virtual void setEvents(BannerEvents events) = 0;
    /// Loads an advertisement into it; it shows once loaded.
    virtual void load(const AdRequest& request) = 0;
    /// Takes it off the screen for good.
    virtual void destroy() = 0;
};

/// A banner, shared by the game and the service that shows it.
using BannerViewPtr = std::shared_ptr<BannerView>;

/// A full-screen advertisement on screen that the service leaves to the front end to draw, as a card.
struct ShownAd {
    /// What kind of advertisement it is.
    AdFormat format = AdFormat::Interstitial;
    /// Seconds until it closes by itself.
    double secondsLeft = 0;
    /// Whether the viewer may close it now; the card offers its close control only then.
    bool closable = false;
};

class AdService {
public:
    /// Services are owned and released through this interface.
    virtual ~AdService() = default;
    /// Whether the application pauses while a full-screen advertisement is in front (an iOS option).
    virtual void setIOSAppPauseOnBackground(bool pause) = 0;
    /// Sets what every later request carries.
    virtual void setRequestConfiguration(const RequestConfiguration& configuration) = 0;
    /// Starts the service; onComplete runs on the service's thread once it is ready.
    virtual void initialize(std::function<void()> onComplete) = 0;
    /// Loads an advertisement for an ad unit; done runs on the service's thread.
    virtual void load(AdFormat format, const std::string& adUnitId, const AdRequest& request, std::function<void(LoadResult)> done,
                      ScreenOrientation orientation = ScreenOrientation::Portrait) = 0;
    /// Makes a banner for an ad unit, not yet loaded.
    virtual BannerViewPtr createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    /// Opens the service's ad inspector; closed runs on the service's thread with the error, if any.
    virtual void openAdInspector(std::function<void(const std::optional<AdError>&)> closed) = 0;
    /// Runs work on the main thread at the next frame's hand-off step; safe from any thread.
    virtual void runOnMainThread(std::function<void()> work) = 0;
    /// Frame step: the engine's real-time clock has reached the seconds; services that time
    /// their work by the engine deliver what is due before the frame's hand-off step.
    virtual void followClock(double /*realSeconds*/) {}
    /// The advertisement the front end is to draw now; none for services that draw their own.
    virtual std::optional<ShownAd> shownAd() const { return std::nullopt; }
    /// The card's close control: the advertisement closes early, if it may be closed yet.
    virtual void closeShownAd() {}
    /// A press on the card elsewhere than its close control.
    virtual void clickShownAd() {}
};

}  // namespace quartet::engine
