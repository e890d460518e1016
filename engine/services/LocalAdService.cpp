/*
 * Simulates an advertising service in memory, timed by the engine's clock. Loads, shows, clicks
 * and closes become work items in one queue, ordered by due time. Each call to followClock moves
 * the clock, wakes a service thread and waits until that thread has run what is due, so results
 * come in a repeatable order though handlers run off the main thread. Core holds the queue, the
 * clock, the advertisement on screen and the banners behind one mutex; the service and the
 * advertisement and banner handles share ownership of it. State changes under the lock, while
 * handlers are called after it is released, so they may call back into the service.
 */
#include "engine/services/LocalAdService.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"

namespace quartet::engine {

namespace {

// Twelve 1/60 s frames must make 0.2 s despite float rounding, as for the scheduler's waits.
constexpr double CLOCK_TOLERANCE = 1e-6;
// Fill is drawn as a whole number below this, so a rate of 1 always fills and 0 never does.
constexpr int FILL_STEPS = 1000000;

// Error codes, so that a log tells the failures apart.
constexpr int ERROR_INTERNAL = 0;
constexpr int ERROR_INVALID_REQUEST = 1;
constexpr int ERROR_NO_FILL = 3;
constexpr int ERROR_AD_REUSED = 4;
constexpr int ERROR_NOT_READY = 5;
constexpr int ERROR_ANOTHER_AD_SHOWING = 6;

template <class F, class... Args>
void call(const F& handler, Args&&... args) {
    if (handler) handler(std::forward<Args>(args)...);
}

}  // namespace

// Handles given to the game hold a shared_ptr to Core, so it can outlive the service. Queued work
// holds a plain pointer instead: the queue belongs to Core, and an owning pointer in it would form
// a cycle. finishLoad relies on shared_from_this, so Core must be created by make_shared.
struct LocalAdService::Core : std::enable_shared_from_this<LocalAdService::Core> {
    // Shared by the game's handle, queued shows and the current Showing. The format and info are
    // set before the state is handed out and stay fixed, so they are read without the lock; the
    // other fields need it.
    struct AdState {
        AdFormat format = AdFormat::Interstitial;
        ResponseInfo info;
        bool shown = false;
        bool destroyed = false;
        FullScreenAdEvents events;
    };
    struct Showing {
        std::shared_ptr<AdState> ad;
        std::uint64_t id;
        double closableAt;
        double closesAt;
        std::function<void(const Reward&)> onReward;
    };
    struct BannerState {
        std::string adUnitId;
        AdPosition position = AdPosition::Top;
        bool loaded = false;
        bool destroyed = false;
        BannerEvents events;
    };
    class Ad;
    class Banner;

    // The generator is seeded from the member settings, not from the parameter, which has been
    // moved from by then. This works because settings is declared before random, and members are
    // initialised in declaration order.
    Core(Scheduler& scheduler, LocalAdSettings behaviour)
        : mainThread(scheduler), settings(std::move(behaviour)), random(static_cast<std::uint64_t>(settings.seed)) {}

    // Main thread: queues work for the service thread, due after delay seconds of engine time.
    void schedule(double delay, std::function<void()> work) {
        std::lock_guard lock(mutex);
        scheduleLocked(delay, std::move(work));
    }
    // For callers that already hold the mutex; calling schedule there would lock it twice and
    // hang. A negative delay counts as zero. The sequence number keeps keys unique and breaks
    // ties: two items due at 3.0 with numbers 7 and 8 run in that order.
    void scheduleLocked(double delay, std::function<void()> work) {
        due.emplace(std::pair{now + std::max(0.0, delay), sequence++}, std::move(work));
    }
    // Lock held, an advertisement showing: whether the viewer may close it yet.
    bool closableLocked() const { return showing->closableAt <= now + CLOCK_TOLERANCE; }
    bool anyDueLocked() const { return !due.empty() && due.begin()->first.first <= now + CLOCK_TOLERANCE; }

    // Main thread: moves the clock on and waits while the service thread delivers what is due. A
    // build without threads (the browser's) delivers it on the main thread, in the same order.
    void follow(double seconds) {
        std::unique_lock lock(mutex);
        // The clock never runs backwards, even when given an earlier time.
        now = std::max(now, seconds);
        if (!anyDueLocked()) return;
#if QUARTET_SINGLE_THREADED
        deliverDue(lock);
#else
        // The thread is started when work first falls due, so a service that is never asked for
        // anything has none.
        if (!thread.joinable()) thread = std::thread([this] { run(); });
        // The ticket lets the wait below tell this delivery from earlier ones: with wanted raised
        // from 4 to 5, the main thread sleeps until delivered reaches 5. The wait releases the
        // mutex, which the service thread needs to begin.
        const std::uint64_t ticket = ++wanted;
        wake.notify_one();
        idle.wait(lock, [&] { return delivered >= ticket; });
#endif
    }

    // The service thread: delivers due work whenever the main thread asks.
    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            // The condition is tested before sleeping, so a request made before this thread first
            // gets here is not lost.
            wake.wait(lock, [&] { return stopping || delivered < wanted; });
            if (stopping) return;
            deliverDue(lock);
            delivered = wanted;
            idle.notify_all();
        }
    }

    // Lock held: runs due work in (time, order) order, each handler unlocked.
    void deliverDue(std::unique_lock<std::mutex>& lock) {
        while (anyDueLocked()) {
            {
                // The item leaves the queue before the lock is released, since other threads may
                // change the map while it runs. The inner scope also destroys it, with everything
                // it captured, before the lock is taken again.
                std::function<void()> work = std::move(due.begin()->second);
                due.erase(due.begin());
                lock.unlock();
                work();
            }
            lock.lock();
        }
    }

    // Must run before Core is destroyed, as the thread uses it through a plain pointer. Work not
    // yet delivered is dropped without calling its handlers.
    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // The lock is already released here: the thread needs it to see the flag, so joining while
        // holding it would never end.
        wake.notify_all();
        if (thread.joinable()) thread.join();
        std::lock_guard lock(mutex);
        due.clear();
    }

    // Service thread, lock held: whether a load is filled, drawn from the seeded generator.
    bool drawFill() {
        // A rate of 0.25 gives a threshold of 250000, so draws from 0 to 249999 are filled. Rates
        // outside 0 to 1 are clamped.
        const int threshold = static_cast<int>(std::clamp(settings.fillRate, 0.0f, 1.0f) * FILL_STEPS);
        return random.range(0, FILL_STEPS) < threshold;
    }

    // Checks shared by full-screen and banner loads. An empty identifier is reported first, even
    // when every load is set to fail.
    std::optional<AdError> loadErrorLocked(const std::string& adUnitId) {
        if (adUnitId.empty()) return AdError{ERROR_INVALID_REQUEST, "Invalid request: the ad unit identifier is empty."};
        if (settings.failToLoad) return AdError{ERROR_INTERNAL, "Internal error: the local ad service is set to fail every load."};
        return std::nullopt;
    }

    void finishLoad(AdFormat format, const std::string& adUnitId, const std::function<void(LoadResult)>& done);
    void beginShow(const std::shared_ptr<AdState>& ad, std::function<void(const Reward&)> onReward);
    void endShow(std::uint64_t showId, bool watched);
    void clickShow(std::uint64_t showId);
    void finishBannerLoad(const std::shared_ptr<BannerState>& banner);

    Scheduler& mainThread;
    // Constant after construction, so it is read without the lock.
    const LocalAdSettings settings;

    mutable std::mutex mutex;
    std::condition_variable wake;  // the service thread waits here for work
    std::condition_variable idle;  // the main thread waits here for the delivery to end
    // Keyed by due time, then by order of queueing; the first entry is the next to run.
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> due;
    std::uint64_t sequence = 0;
    double now = 0;
    std::uint64_t wanted = 0;
    std::uint64_t delivered = 0;
    bool stopping = false;
    std::thread thread;

    Random random;
    // This and the pause flag are kept to be read back; loads and shows here do not consult them.
    RequestConfiguration configuration;
    bool pauseOnBackground = false;
    std::optional<Showing> showing;
    std::uint64_t showCount = 0;
    // Weak, so the list does not keep a banner alive once its handle and any queued loads are
    // gone.
    std::vector<std::weak_ptr<BannerState>> banners;
};

class LocalAdService::Core::Ad : public FullScreenAd {
public:
    Ad(std::shared_ptr<Core> core, std::shared_ptr<AdState> state) : core_(std::move(core)), state_(std::move(state)) {}

    AdFormat format() const override { return state_->format; }
    void setEvents(FullScreenAdEvents events) override {
        std::lock_guard lock(core_->mutex);
        state_->events = std::move(events);
    }
    // The show is decided later on the service thread, so even a refusal arrives through
    // failedToShow and not from this call. The queued work shares the state, so the handle may be
    // released meanwhile.
    void show(std::function<void(const Reward&)> onReward) override {
        Core* core = core_.get();
        core->schedule(0, [core, state = state_, onReward = std::move(onReward)]() mutable {
            core->beginShow(state, std::move(onReward));
        });
    }
    bool canShowAd() const override {
        std::lock_guard lock(core_->mutex);
        return !state_->shown && !state_->destroyed;
    }
    ResponseInfo responseInfo() const override { return state_->info; }
    void destroy() override {
        std::lock_guard lock(core_->mutex);
        // Sets a flag that beginShow tests. An advertisement already on screen stays there until
        // endShow.
        state_->destroyed = true;
    }

private:
    std::shared_ptr<Core> core_;
    std::shared_ptr<AdState> state_;
};

class LocalAdService::Core::Banner : public BannerView {
public:
    Banner(std::shared_ptr<Core> core, std::shared_ptr<BannerState> state) : core_(std::move(core)), state_(std::move(state)) {}

    void setEvents(BannerEvents events) override {
        std::lock_guard lock(core_->mutex);
        state_->events = std::move(events);
    }
    void load(const AdRequest&) override {
        Core* core = core_.get();
        core->schedule(core->settings.loadDelaySeconds, [core, state = state_] { core->finishBannerLoad(state); });
    }
    void destroy() override {
        std::lock_guard lock(core_->mutex);
        state_->destroyed = true;
        // Takes it out of visibleBanner at once; a load still queued then ends without any event.
        state_->loaded = false;
    }

private:
    std::shared_ptr<Core> core_;
    std::shared_ptr<BannerState> state_;
};

void LocalAdService::Core::finishLoad(AdFormat format, const std::string& adUnitId, const std::function<void(LoadResult)>& done) {
    LoadResult result;
    {
        std::lock_guard lock(mutex);
        result.error = loadErrorLocked(adUnitId);
        // The generator is drawn from only when there is no error, so failed loads do not shift
        // the sequence of later fills. An unfilled load leaves both the advertisement and the
        // error unset.
        if (!result.error && drawFill()) {
            auto state = std::make_shared<AdState>();
            state->format = format;
            state->info.adSourceName = settings.adSourceName;
            result.ad = std::make_shared<Ad>(shared_from_this(), std::move(state));
        }
    }
    call(done, std::move(result));
}

void LocalAdService::Core::beginShow(const std::shared_ptr<AdState>& ad, std::function<void(const Reward&)> onReward) {
    std::optional<AdError> failure;
    FullScreenAdEvents events;
    {
        std::lock_guard lock(mutex);
        // Copied under the lock so they can be called without it. Handlers replaced during the
        // show are picked up by endShow and clickShow, which copy them again.
        events = ad->events;
        if (ad->destroyed) failure = AdError{ERROR_NOT_READY, "The ad is not ready: it was destroyed."};
        else if (ad->shown) failure = AdError{ERROR_AD_REUSED, "The ad has already been shown."};
        else if (showing) failure = AdError{ERROR_ANOTHER_AD_SHOWING, "Another full-screen ad is already showing."};
        else if (settings.failToShow) failure = AdError{ERROR_INTERNAL, "Internal error: the local ad service is set to fail every show."};
        // Set for refused shows as well, so an advertisement turned away because another was
        // showing cannot be tried again.
        ad->shown = true;
        if (!failure) {
            const std::uint64_t id = ++showCount;
            // With the clock at 10, closableAfterSeconds of 5 and showSeconds of 30, it may be
            // closed from 15 and ends by itself at 40.
            showing = Showing{ad, id, now + settings.closableAfterSeconds, now + settings.showSeconds, std::move(onReward)};
            scheduleLocked(settings.showSeconds, [this, id] { endShow(id, true); });
        }
    }
    if (failure) {
        call(events.failedToShow, *failure);
        return;
    }
    call(events.opened);
    call(events.impression);
    call(events.paid, AdValue{settings.paidValueMicros, settings.currencyCode});
}

void LocalAdService::Core::endShow(std::uint64_t showId, bool watched) {
    std::optional<Showing> ended;
    FullScreenAdEvents events;
    {
        std::lock_guard lock(mutex);
        // An early close leaves the timed end in the queue. When that comes due, the show is gone
        // or another has a different number, so it does nothing; a repeated close is ignored the
        // same way.
        if (!showing || showing->id != showId) return;
        ended = std::exchange(showing, std::nullopt);
        events = ended->ad->events;
    }
    // Only the timed end passes watched as true, so closing early earns no reward. The reward is
    // reported before closed.
    if (watched && ended->ad->format == AdFormat::Rewarded) call(ended->onReward, Reward{settings.rewardAmount});
    call(events.closed);
}

void LocalAdService::Core::clickShow(std::uint64_t showId) {
    FullScreenAdEvents events;
    {
        std::lock_guard lock(mutex);
        // A click queued just before the show ended must not count for the next advertisement.
        if (!showing || showing->id != showId) return;
        events = showing->ad->events;
    }
    call(events.clicked);
}

void LocalAdService::Core::finishBannerLoad(const std::shared_ptr<BannerState>& banner) {
    std::optional<AdError> failure;
    BannerEvents events;
    {
        std::lock_guard lock(mutex);
        if (banner->destroyed) return;
        failure = loadErrorLocked(banner->adUnitId);
        // Unlike a full-screen load, a banner load reports no fill as an error.
        if (!failure && !drawFill()) failure = AdError{ERROR_NO_FILL, "No fill."};
        // Each load replaces the earlier outcome, so a failed reload also hides a banner that was
        // visible.
        banner->loaded = !failure;
        events = banner->events;
    }
    if (failure) {
        call(events.loadFailed, *failure);
        return;
    }
    call(events.loaded);
    call(events.impression);
    call(events.paid, AdValue{settings.paidValueMicros, settings.currencyCode});
}

LocalAdService::LocalAdService(Scheduler& mainThread, LocalAdSettings settings)
    : core_(std::make_shared<Core>(mainThread, std::move(settings))) {}

LocalAdService::~LocalAdService() { core_->stop(); }

void LocalAdService::setIOSAppPauseOnBackground(bool pause) {
    std::lock_guard lock(core_->mutex);
    core_->pauseOnBackground = pause;
}

void LocalAdService::setRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(core_->mutex);
    core_->configuration = configuration;
}

void LocalAdService::initialize(std::function<void()> onComplete) {
    core_->schedule(0, [onComplete = std::move(onComplete)] { call(onComplete); });
}

void LocalAdService::load(AdFormat format, const std::string& adUnitId, const AdRequest&,
                          std::function<void(LoadResult)> done, ScreenOrientation) {
    Core* core = core_.get();
    // The identifier is captured by copy, as the load finishes in a later clock step, after the
    // caller's string may be gone. The request and the orientation have no effect here.
    core->schedule(core->settings.loadDelaySeconds, [core, format, adUnitId, done = std::move(done)] {
        core->finishLoad(format, adUnitId, done);
    });
}

BannerViewPtr LocalAdService::createBanner(const std::string& adUnitId, AdSize, AdPosition position) {
    auto state = std::make_shared<Core::BannerState>();
    state->adUnitId = adUnitId;
    state->position = position;
    {
        std::lock_guard lock(core_->mutex);
        std::erase_if(core_->banners, [](const auto& b) { return b.expired(); });
        core_->banners.push_back(state);
    }
    return std::make_shared<Core::Banner>(core_, std::move(state));
}

void LocalAdService::openAdInspector(std::function<void(const std::optional<AdError>&)> closed) {
    core_->schedule(0, [closed = std::move(closed)] { call(closed, std::optional<AdError>{}); });
}

void LocalAdService::runOnMainThread(std::function<void()> work) { core_->mainThread.post(std::move(work)); }

void LocalAdService::followClock(double realSeconds) { core_->follow(realSeconds); }

std::optional<ShownAd> LocalAdService::shownAd() const {
    std::lock_guard lock(core_->mutex);
    if (!core_->showing) return std::nullopt;
    const auto& showing = *core_->showing;
    // The time left is held at zero for a reader that asks after the clock has passed the closing
    // time but before endShow has run.
    return ShownAd{showing.ad->format, std::max(0.0, showing.closesAt - core_->now), core_->closableLocked()};
}

void LocalAdService::closeShownAd() {
    Core* core = core_.get();
    std::lock_guard lock(core->mutex);
    if (!core->showing || !core->closableLocked()) return;
    const std::uint64_t id = core->showing->id;
    // Queued rather than ended here, so the closed handler runs in the delivery step like the
    // other events. The card stays until the next followClock.
    core->scheduleLocked(0, [core, id] { core->endShow(id, false); });
}

void LocalAdService::clickShownAd() {
    Core* core = core_.get();
    std::lock_guard lock(core->mutex);
    if (!core->showing) return;
    const std::uint64_t id = core->showing->id;
    core->scheduleLocked(0, [core, id] { core->clickShow(id); });
}

std::optional<AdPosition> LocalAdService::visibleBanner() const {
    std::lock_guard lock(core_->mutex);
    // When several banners are loaded, the one created first is reported.
    for (const auto& weak : core_->banners)
        if (auto banner = weak.lock(); banner && banner->loaded && !banner->destroyed) return banner->position;
    return std::nullopt;
}

RequestConfiguration LocalAdService::requestConfiguration() const {
    std::lock_guard lock(core_->mutex);
    return core_->configuration;
}

bool LocalAdService::iosAppPauseOnBackground() const {
    std::lock_guard lock(core_->mutex);
    return core_->pauseOnBackground;
}

}  // namespace quartet::engine
