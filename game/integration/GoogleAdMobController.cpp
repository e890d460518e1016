/*
 * Loads and shows interstitial, rewarded, app-open and banner advertisements through the engine's
 * ad service, and reports interstitial and rewarded revenue to the two attribution services. Each
 * full-screen kind follows the same path: a request, a load result that stores the advertisement
 * and attaches its event handlers, a show call, then a closing or failure event. Service callbacks
 * that touch the controller pass through onMain, so its members change on the main thread;
 * callbacks that merely log capture the service alone. The stored flag under REWARDED_WATCHED_KEY
 * links the kinds: an interstitial shown or a reward granted sets it to 1, and ShowAppOpenAd then
 * skips one turn.
 */
#include "game/integration/GoogleAdMobController.h"

#include <cassert>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "game/integration/Integration.h"

namespace quartet {

using engine::AdError;
using engine::AdFormat;
using engine::AdValue;
using engine::FullScreenAd;
using engine::LoadResult;
using engine::Reward;

namespace {

using Controller = GoogleAdMobController;

// A handler the service may call on its own thread: it hands the call, with copies of its
// arguments, to the main thread, where it runs only if the controller still lives.
template <class... Args, class F>
std::function<void(const Args&...)> onMain(engine::AdService& service, Controller& controller, F handler) {
    engine::Ref<Controller> self(controller);
    // The service is captured by reference and must outlive every handler made here. The handler
    // is copied into each hand-off, because an event may fire more than once and the ad that held
    // the function may be gone by the time the main thread gets to it.
    return [&service, self, handler](const Args&... args) {
        service.runOnMainThread([self, handler, args...] {
            if (Controller* c = self.get()) handler(*c, args...);
        });
    };
}

std::string paidMessage(const char* kind, const AdValue& value) {
    return fmt::format("{0} (currency: {1}, value: {2}", kind, value.currencyCode, value.valueMicros);
}

// A status message goes to the log at the main thread's next hand-off step, from any thread.
void postStatus(engine::AdService& service, std::string message) {
    // The text is moved into the closure, so it no longer depends on the caller's string when the
    // main thread writes it.
    service.runOnMainThread([message = std::move(message)] { engine::log(message); });
}

// The status texts of one kind of full-screen advertisement.
struct StatusTexts {
    const char* opened;
    const char* closed;
    const char* impression;
    const char* click;
    const char* failedToShow;  // followed by the error's message
    const char* paid;
};

constexpr StatusTexts INTERSTITIAL_TEXTS{
    "Interstitial ad opening.", "Interstitial ad closed.", "Interstitial ad recorded an impression.",
    "Interstitial ad recorded a click.", "Interstitial ad failed to show with error: ",
    "Interstitial ad received a paid event."};
constexpr StatusTexts REWARDED_TEXTS{
    "Rewarded ad opening.", "Rewarded ad closed.", "Rewarded ad recorded an impression.",
    "Rewarded ad recorded a click.", "Rewarded ad failed to show with error: ", "Rewarded ad received a paid event."};
constexpr StatusTexts APP_OPEN_TEXTS{
    "App open ad opened.", "App open ad closed.", "App open ad recorded an impression.",
    "App open ad recorded a click.", "App open ad failed to show with error: ", "App open ad received a paid event."};

// Handlers that only write a kind's status lines; they need nothing of the main thread but the log.
engine::FullScreenAdEvents statusEvents(engine::AdService& service, const StatusTexts& texts) {
    // Builds one handler per text. Capturing the bare pointer is enough because the texts are
    // string literals, which live as long as the program.
    auto print = [&service](const char* text) { return [&service, text] { postStatus(service, text); }; };
    engine::FullScreenAdEvents events;
    events.opened = print(texts.opened);
    events.closed = print(texts.closed);
    events.impression = print(texts.impression);
    events.clicked = print(texts.click);
    events.failedToShow = [&service, prefix = texts.failedToShow](const AdError& e) { postStatus(service, prefix + e.message); };
    events.paid = [&service, kind = texts.paid](const AdValue& v) { postStatus(service, paidMessage(kind, v)); };
    return events;
}

engine::Analytics& analytics() { return engine::engine().services().analytics(); }
engine::SettingsStore& settings() { return engine::engine().settings(); }

}  // namespace

engine::AdService& GoogleAdMobController::ads() const { return engine::engine().services().ads(); }

// ---- creation and start-up ----

void GoogleAdMobController::awake() {
    // A second controller removes its own game object and returns before startAdService, so the ad
    // service is set up once, by the controller that survives scene loads.
    if (AdmobManager) {
        engine::destroy(gameObject());
        return;
    }
    bindInstance(AdmobManager);
    gameObject().dontDestroyOnLoad();
    // apiData is dereferenced on the next line and in later requests, so it has to be set before
    // awake runs.
    assert(apiData && "the scene sets the controller's APIData");
    if (apiData->isAdEnabled) startAdService();
}

void GoogleAdMobController::start() {
    // A 1 left in the settings store would make ShowAppOpenAd skip its first advertisement, so the
    // flag starts at 0.
    if (apiData->isAdEnabled) settings().setInt(REWARDED_WATCHED_KEY, 0);
}

// The request configuration is set before the service is initialised and before the first load, so
// that the test devices already apply to those requests. The two loads don't wait for the
// initialisation callback, which does nothing but log. App-open and banner advertisements are not
// requested here; they have their own request methods.
void GoogleAdMobController::startAdService() {
    ads().setIOSAppPauseOnBackground(true);
    engine::RequestConfiguration configuration;
    configuration.testDeviceIds.push_back("SIMULATOR");
    if (!adSettings.testDeviceId.empty()) configuration.testDeviceIds.push_back(adSettings.testDeviceId);
    configuration.childDirected = engine::ChildDirectedTreatment::Unspecified;
    ads().setRequestConfiguration(configuration);
    // The callback captures the log and not the controller, so it needs no check that the
    // controller still lives.
    engine::Log* log = &engine::engine().log();
    ads().initialize([log] { log->write("Initialization complete."); });
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
}

engine::AdRequest GoogleAdMobController::CreateAdRequest() const {
    engine::AdRequest request;
    // An empty setting gives a request without keywords, not one with an empty keyword.
    if (!adSettings.requestKeyword.empty()) request.keywords.push_back(adSettings.requestKeyword);
    return request;
}

void GoogleAdMobController::PrintStatus(std::string message) const { postStatus(ads(), std::move(message)); }

// ---- interstitial ----

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    PrintStatus("Requesting Interstitial ad.");
    analytics().logEvent("Interstitial_Requested");
    if (interstitialAd) interstitialAd->destroy();
    // The answer arrives later in interstitialLoaded, on the main thread, or is dropped if the
    // controller has been destroyed by then.
    ads().load(AdFormat::Interstitial, apiData->interstitialAndroidAdID, CreateAdRequest(),
               onMain<LoadResult>(ads(), *this, [](Controller& c, const LoadResult& r) { c.interstitialLoaded(r); }));
}

// There are three outcomes: an error, no error but a null advertisement (logged as no fill), and a
// loaded advertisement. The first two clear canShowInterstitialad, which sends ShowInterstitialAd
// down its "not ready" branch, where a new request is made.
void GoogleAdMobController::interstitialLoaded(const LoadResult& result) {
    if (result.error) {
        PrintStatus("Interstitial ad failed to load with error: " + result.error->message);
        canShowInterstitialad = false;
        return;
    }
    if (!result.ad) {
        analytics().logEvent("Interstitial_NoFill");
        PrintStatus("Interstitial ad failed to load.");
        canShowInterstitialad = false;
        return;
    }
    PrintStatus("Interstitial ad loaded.");
    interstitialAd = result.ad;
    canShowInterstitialad = true;
    // Starts from the handlers that only log, then replaces those the controller must act on.
    // Opened, impression and clicked keep their plain status lines; a replaced handler has to
    // write its own.
    engine::FullScreenAdEvents events = statusEvents(ads(), INTERSTITIAL_TEXTS);
    events.closed = onMain<>(ads(), *this, [](Controller& c) { c.interstitialClosed(); });
    // The handlers are stored in the advertisement itself, so a shared pointer captured here would
    // make it own itself and never be freed. The weak pointer also tells the failure handler which
    // advertisement failed.
    const std::weak_ptr<FullScreenAd> ad = result.ad;
    events.failedToShow = onMain<AdError>(ads(), *this, [ad](Controller& c, const AdError& e) { c.interstitialFailedToShow(ad, e); });
    events.paid = onMain<AdValue>(ads(), *this, [](Controller& c, const AdValue& v) {
        c.handleInterstitialRevenue(v);
        c.PrintStatus(paidMessage(INTERSTITIAL_TEXTS.paid, v));
    });
    interstitialAd->setEvents(std::move(events));
}

// The callback is how the caller continues, so each way out runs it: after the advertisement
// closes, when it fails to show, or at once when none is ready.
void GoogleAdMobController::ShowInterstitialAd(std::function<void()> callBack) {
    OnInterstitialAdShowed = callBack;
    if (interstitialAd && canShowInterstitialad) {
        analytics().logEvent("interstitial_shown");
        // Closing a full-screen advertisement can count as a return to the foreground. With the
        // flag at 1, ShowAppOpenAd shows nothing that time and resets it to 0, so two
        // advertisements don't follow each other directly.
        settings().setInt(REWARDED_WATCHED_KEY, 1);
        interstitialAd->show();
        return;
    }
    // Runs before the new request, so the caller never waits for a load.
    if (callBack) callBack();
    PrintStatus("Interstitial ad is not ready yet.");
    RequestAndLoadInterstitialAd();
    analytics().logEvent("Interstitial_NotReady");
}

// The order matters: the new count is stored first, then the SDK is initialised, the next
// advertisement requested and the caller's callback run, and last the count is reported. A
// callback that reads AD_CLOSE_KEY therefore already sees the new value.
void GoogleAdMobController::interstitialClosed() {
    PrintStatus("Interstitial ad closed.");
    engine::log("Ad closed");
    // A missing key reads as 0, so the first closing stores 1 and the second 2.
    const int count = settings().getInt(AD_CLOSE_KEY, 0) + 1;
    settings().setInt(AD_CLOSE_KEY, count);
    engine::log(std::to_string(count) + " addcount cclose");
    // Integration is created with this controller; where a scene lacks it, the count is kept all the same.
    if (Integration::instance) Integration::instance->InitSDK();
    PrintStatus("Interstitial ad closed.");
    RequestAndLoadInterstitialAd();
    // Calls a copy, because the callback may itself call ShowInterstitialAd and so replace
    // OnInterstitialAdShowed while it is running.
    if (auto callBack = OnInterstitialAdShowed) callBack();
    if (Integration::instance) Integration::instance->AdcountImpression(count);
}

void GoogleAdMobController::interstitialFailedToShow(const std::weak_ptr<FullScreenAd>& ad, const AdError& error) {
    analytics().logEvent("Interstitial_Failed");
    PrintStatus("Interstitial ad failed to show with error: " + error.message);
    // The caller waits for this callback (the result screen's buttons): it runs once, here.
    if (auto callBack = std::exchange(OnInterstitialAdShowed, nullptr)) callBack();
    // A dead advertisement is never offered again; a fresh one takes its place.
    if (interstitialAd && interstitialAd == ad.lock()) {
        // Reached only when the failed advertisement is still the current one. If a newer one has
        // taken its place, or the failed one has already been freed, the current one is left
        // untouched and no extra request is made.
        interstitialAd->destroy();
        interstitialAd = nullptr;
        canShowInterstitialad = false;
        RequestAndLoadInterstitialAd();
    }
}

void GoogleAdMobController::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->destroy();
}

// ---- rewarded ----

void GoogleAdMobController::RequestAndLoadRewardedAd() {
    PrintStatus("Requesting Rewarded ad.");
    ads().load(AdFormat::Rewarded, apiData->rewardedAndroidAdID, CreateAdRequest(),
               onMain<LoadResult>(ads(), *this, [](Controller& c, const LoadResult& r) { c.rewardedLoaded(r); }));
}

// Distinguishes the same three outcomes as interstitialLoaded, but a missing advertisement is only
// written to the log here and not sent as an analytics event.
void GoogleAdMobController::rewardedLoaded(const LoadResult& result) {
    if (result.error) {
        PrintStatus("Rewarded ad failed to load with error: " + result.error->message);
        canShowRewardad = false;
        return;
    }
    if (!result.ad) {
        PrintStatus("Rewarded ad failed to load.");
        canShowRewardad = false;
        return;
    }
    PrintStatus("Rewarded ad loaded.");
    rewardedAd = result.ad;
    canShowRewardad = true;
    if (auto loaded = OnRewardedLoaded) loaded();
    engine::FullScreenAdEvents events = statusEvents(ads(), REWARDED_TEXTS);
    events.closed = onMain<>(ads(), *this, [](Controller& c) { c.rewardedClosed(); });
    const std::weak_ptr<FullScreenAd> ad = result.ad;
    events.failedToShow = onMain<AdError>(ads(), *this, [ad](Controller& c, const AdError& e) { c.rewardedFailedToShow(ad, e); });
    events.paid = onMain<AdValue>(ads(), *this, [](Controller& c, const AdValue& v) {
        c.handleRewardedRevenue(v);
        c.PrintStatus(paidMessage(REWARDED_TEXTS.paid, v));
    });
    rewardedAd->setEvents(std::move(events));
}

// Unlike ShowInterstitialAd, the "not ready" branch doesn't run the callback: it only logs and
// requests an advertisement, so the caller gets no immediate answer.
void GoogleAdMobController::ShowRewardedAd(std::function<void()> callBack) {
    OnRewardedEarned = std::move(callBack);
    if (rewardedAd && canShowRewardad) {
        rewardedAd->show(onMain<Reward>(ads(), *this, [](Controller& c, const Reward& r) { c.rewardGranted(r); }));
        return;
    }
    PrintStatus("Rewarded ad is not ready yet.");
    RequestAndLoadRewardedAd();
}

// The amount is only logged here. The flag keeps an app-open advertisement from following the
// rewarded one when the player returns to the game.
void GoogleAdMobController::rewardGranted(const Reward& reward) {
    settings().setInt(REWARDED_WATCHED_KEY, 1);
    PrintStatus(fmt::format("Rewarded ad granted a reward: {}", reward.amount));
}

void GoogleAdMobController::rewardedClosed() {
    PrintStatus("Rewarded ad closed.");
    if (auto callBack = OnRewardedEarned) callBack();
    RequestAndLoadRewardedAd();
}

void GoogleAdMobController::rewardedFailedToShow(const std::weak_ptr<FullScreenAd>& ad, const AdError& error) {
    PrintStatus("Rewarded ad failed to show with error: " + error.message);
    // Nothing was watched, so nothing is granted: the caller's screen stays as it is.
    OnRewardedEarned = nullptr;
    // As with interstitials, only the advertisement that is still current is dropped and replaced;
    // a late failure of an older one changes nothing.
    if (rewardedAd && rewardedAd == ad.lock()) {
        rewardedAd->destroy();
        rewardedAd = nullptr;
        canShowRewardad = false;
        RequestAndLoadRewardedAd();
    }
}

// ---- revenue ----

void GoogleAdMobController::handleInterstitialRevenue(const AdValue& value) { reportRevenue(value, interstitialAd); }

void GoogleAdMobController::handleRewardedRevenue(const AdValue& value) { reportRevenue(value, rewardedAd); }

void GoogleAdMobController::reportRevenue(const AdValue& value, const engine::FullScreenAdPtr& ad) {
    // The service counts in millionths of a currency unit: 1,500,000 becomes 1.5 and 12,345
    // becomes about 0.012345. The division is done in float, which keeps about seven significant
    // digits, and the result is then widened; computing in double throughout would change the last
    // digits of the reported figures.
    const float revenue32 = static_cast<float>(value.valueMicros) / 1e6f;
    const double revenue = revenue32;
    engine::Services& services = engine::engine().services();
    services.singular().adRevenue({.source = "Admob", .revenue = revenue, .currency = value.currencyCode, .network = {}});
    // The network name comes from the advertisement the controller holds when the event is
    // handled. With none held, an empty name is sent and the revenue is still reported.
    services.adjust().adRevenue({.source = "admob_sdk",
                                 .revenue = revenue,
                                 .currency = value.currencyCode,
                                 .network = ad ? ad->responseInfo().adSourceName : std::string()});
}

// ---- app open ----

bool GoogleAdMobController::IsAppOpenAdAvailable() const {
    // The null test must come first. The comparison is strict, so an advertisement is already
    // unavailable at the exact moment of expiry.
    return appOpenAd && appOpenAd->canShowAd() && clock() < appOpenExpireTime;
}

void GoogleAdMobController::RequestAndLoadAppOpenAd() {
    PrintStatus("Requesting App Open ad.");
    // DestroyAppOpenAd also clears the pointer, so IsAppOpenAdAvailable answers false until the
    // new advertisement has arrived.
    if (appOpenAd) DestroyAppOpenAd();
    ads().load(AdFormat::AppOpen, apiData->appOpenAndroidAdID, CreateAdRequest(),
               onMain<LoadResult>(ads(), *this, [](Controller& c, const LoadResult& r) { c.appOpenLoaded(r); }),
               engine::ScreenOrientation::Portrait);
}

void GoogleAdMobController::appOpenLoaded(const LoadResult& result) {
    if (result.error) {
        PrintStatus("App open ad failed to load with error: " + result.error->message);
        return;
    }
    if (!result.ad) {
        PrintStatus("App open ad failed to load.");
        return;
    }
    PrintStatus("App Open ad loaded. Please background the app and return.");
    appOpenAd = result.ad;
    // The lifetime counts from the moment the result is handled on the main thread, not from the
    // request, so a slow load doesn't shorten it.
    appOpenExpireTime = clock() + APPOPEN_TIMEOUT;
    engine::FullScreenAdEvents events = statusEvents(ads(), APP_OPEN_TEXTS);
    const std::weak_ptr<FullScreenAd> ad = result.ad;
    events.failedToShow = onMain<AdError>(ads(), *this, [ad](Controller& c, const AdError& e) { c.appOpenFailedToShow(ad, e); });
    appOpenAd->setEvents(std::move(events));
}

void GoogleAdMobController::appOpenFailedToShow(const std::weak_ptr<FullScreenAd>& ad, const AdError& error) {
    PrintStatus("App open ad failed to show with error: " + error.message);
    // A dead advertisement is never offered again; app-open advertisements load only when asked.
    if (appOpenAd && appOpenAd == ad.lock()) DestroyAppOpenAd();
}

void GoogleAdMobController::DestroyAppOpenAd() {
    // Makes repeated calls harmless: after the first one the pointer is null and nothing happens.
    if (!appOpenAd) return;
    appOpenAd->destroy();
    appOpenAd = nullptr;
}

void GoogleAdMobController::ShowAppOpenAd() {
    if (!apiData->isAdEnabled) return;
    // For example, after a rewarded advertisement the flag is 1: the first return to the
    // foreground shows nothing and resets it to 0, and the second shows the app-open advertisement
    // if one is loaded and unexpired. The flag is also reset when no advertisement was available.
    if (IsAppOpenAdAvailable() && settings().getInt(REWARDED_WATCHED_KEY, 0) != 1) {
        appOpenAd->show();
        return;
    }
    settings().setInt(REWARDED_WATCHED_KEY, 0);
}

void GoogleAdMobController::OnAppStateChanged(AppState state) {
    engine::log(std::string("App State is ") + (state == AppState::Foreground ? "Foreground" : "Background"));
    // The work is handed to the main thread, and the controller may be destroyed before it runs;
    // the reference is therefore checked again there. A change to the background is only logged.
    engine::Ref<Controller> self(*this);
    ads().runOnMainThread([self, state] {
        if (Controller* c = self.get(); c && state == AppState::Foreground) c->ShowAppOpenAd();
    });
}

// ---- banner, inspector, consent ----

void GoogleAdMobController::RequestBannerAd() {
    PrintStatus("Requesting Banner ad.");
    if (bannerView) bannerView->destroy();
    bannerView = ads().createBanner(adSettings.bannerAdUnitId, engine::AdSize{}, engine::AdPosition::Top);
    engine::AdService& service = ads();
    // The banner's handlers capture the service and not the controller, so they can still log
    // after the controller is gone.
    auto print = [&service](const char* text) { return [&service, text] { postStatus(service, text); }; };
    engine::BannerEvents events;
    events.loaded = print("Banner ad loaded.");
    events.loadFailed = [&service](const AdError& e) { postStatus(service, "Banner ad failed to load with error: " + e.message); };
    events.impression = print("Banner ad recorded an impression.");
    events.clicked = print("Banner ad recorded a click.");
    events.opened = print("Banner ad opening.");
    events.closed = print("Banner ad closed.");
    events.paid = [&service](const AdValue& v) { postStatus(service, paidMessage("Banner ad received a paid event.", v)); };
    // The handlers are attached before the load starts, so that a quick answer isn't missed.
    bannerView->setEvents(std::move(events));
    bannerView->load(CreateAdRequest());
}

void GoogleAdMobController::DestroyBannerAd() {
    if (bannerView) bannerView->destroy();
}

void GoogleAdMobController::OpenAdInspector() {
    PrintStatus("Opening Ad inspector.");
    engine::AdService& service = ads();
    service.openAdInspector([&service](const std::optional<AdError>& e) {
        // An empty optional means that the inspector opened without error.
        postStatus(service, e ? "Ad inspector failed to open with error: " + e->fullText() : "Ad inspector opened successfully.");
    });
}

void GoogleAdMobController::LoadUmpScene() { engine::engine().scenes().loadScene(CONSENT_SCENE); }

}  // namespace quartet
