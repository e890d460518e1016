/*
 * Turns a GET into a Task that is completed on the main thread. The public calls differ only in
 * the finish function they give to request, which ties it to a TaskSource through a Pending; begin
 * then records the Pending and starts the transport. The transport's answer is only posted to the
 * scheduler, and the posted work checks the Pending's flags before it logs or delivers. A Pending
 * stays in pending_ until dropAbandoned, meant to run each frame, clears out what is answered or
 * no longer wanted.
 */
#include "engine/net/HttpClient.h"

#include <utility>

#include "engine/audio/OggVorbis.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Texture.h"

#if defined(__EMSCRIPTEN__)
#include "engine/net/BrowserFetch.h"
#else
#include "engine/net/NetworkThread.h"
#endif

namespace quartet::engine {

namespace {

// Joined by the compiler, so QUARTET_VERSION must be defined as a string literal.
constexpr const char* USER_AGENT = "quartet/" QUARTET_VERSION;

// The transport the build has: the browser's own, or the network thread.
#if defined(__EMSCRIPTEN__)
using Transport = BrowserFetch;
#else
using Transport = NetworkThread;
#endif

// "Not modified" is the hoped-for answer to a conditional request, so it is not logged as a
// failure.
bool isFailure(const HttpResult& result) {
    return result.outcome != HttpOutcome::Success && result.outcome != HttpOutcome::NotModified;
}

}  // namespace

HttpClient::HttpClient(Scheduler& mainThread, Log& log, const HttpSettings& settings)
    : mainThread_(mainThread),
      log_(log),
      redactor_(settings.secrets),
      network_(std::make_unique<Transport>(settings, USER_AGENT)) {}

HttpClient::~HttpClient() {
    // The transport ends first. Answers it had already posted are still in the scheduler; they
    // share the Pending and find it cancelled, so they touch nothing of this client.
    network_.reset();
    for (auto& [id, pending] : pending_) pending->cancelled = true;
}

Task<HttpResult> HttpClient::get(std::string url, HttpOptions options) {
    // The result passes through unchanged, so here a failure is a value for the caller to inspect
    // and not an Error.
    return request<HttpResult>(std::move(url), std::move(options), [](HttpResult result) { return result; });
}

Task<Result<std::string>> HttpClient::getText(std::string url, HttpOptions options) {
    return request<Result<std::string>>(std::move(url), std::move(options), [](HttpResult result) -> Result<std::string> {
        if (!result.ok()) return Error{result.message};
        return std::string(result.text());
    });
}

Task<Result<std::shared_ptr<const Texture>>> HttpClient::getImage(std::string url, HttpOptions options) {
    using Picture = Result<std::shared_ptr<const Texture>>;
    // Taken before the address is moved away; the redacted form names the picture in messages.
    std::string name = redactor_.redact(url);
    return request<Picture>(std::move(url), std::move(options), [&log = log_, name](HttpResult result) -> Picture {
        if (!result.ok()) return Error{result.message};
        Picture picture = decodeImage(result.body, name);
        // The request itself succeeded, so begin logged nothing; a body that does not decode is
        // logged here. A failed request returns above, already logged.
        if (!picture) log.warning(picture.error().message);
        return picture;
    });
}

Task<Result<AudioClipPtr>> HttpClient::getAudio(std::string url, HttpOptions options) {
    std::string name = redactor_.redact(url);
    return request<Result<AudioClipPtr>>(std::move(url), std::move(options), [&log = log_, name](HttpResult result) -> Result<AudioClipPtr> {
        if (!result.ok()) return Error{result.message};
        // Loading runs inside the delivery on the main thread, so a large clip takes its time from
        // that frame.
        Result<AudioClipPtr> clip = loadOggVorbis(std::move(result.body), name);
        if (!clip) log.warning(clip.error().message);
        return clip;
    });
}

Task<HttpResult> HttpClient::get(std::string url) { return get(std::move(url), HttpOptions{}); }

Task<Result<std::string>> HttpClient::getText(std::string url) { return getText(std::move(url), HttpOptions::text()); }

Task<Result<std::shared_ptr<const Texture>>> HttpClient::getImage(std::string url) {
    return getImage(std::move(url), HttpOptions::image());
}

Task<Result<AudioClipPtr>> HttpClient::getAudio(std::string url) { return getAudio(std::move(url), HttpOptions::audio()); }

// Defined in the source file because it is private and only the calls above use it.
template <class T>
Task<T> HttpClient::request(std::string url, HttpOptions options, std::function<T(HttpResult)> finish) {
    // One source shared by both functions, so only the caller's handles keep the request wanted.
    auto source = std::make_shared<TaskSource<T>>();
    auto pending = std::make_shared<Pending>();
    pending->wanted = [source] { return source->wanted(); };
    pending->deliver = [source, finish = std::move(finish), &scheduler = mainThread_](HttpResult result) {
        source->complete(finish(std::move(result)), scheduler);
    };
    // The caller's handle exists before the request begins, so it is wanted from the start.
    Task<T> task = source->task();
    begin(std::move(url), std::move(options), std::move(pending));
    return task;
}

void HttpClient::begin(std::string url, HttpOptions options, std::shared_ptr<Pending> pending) {
    const std::uint64_t id = ++nextId_;
    // Recorded before the transport starts, because a transport may answer from inside start, as
    // BrowserFetch does for a refused address.
    pending_.emplace(id, pending);
    if (options.progress) options.progress = progressOnMainThread(pending, std::move(options.progress));
    // The answer is handed over on the main thread; the work posted holds only what outlives this client.
    network_->start(id, std::move(url), std::move(options), [pending, &scheduler = mainThread_, &log = log_](HttpResult result) {
        // Only posts, since the network thread may be the one calling. The lambda is mutable so
        // that the result can be moved on to deliver.
        scheduler.post([pending, &log, result = std::move(result)]() mutable {
            if (pending->cancelled) return;
            // Set before delivery, so progress posted late is dropped and dropAbandoned does not
            // cancel a finished transfer.
            pending->answered = true;
            if (isFailure(result)) log.warning(result.message);
            pending->deliver(std::move(result));
        });
    });
}

// Progress is handed over on the main thread like the answer, and dropped once nobody waits for it.
std::function<void(std::size_t, std::size_t)> HttpClient::progressOnMainThread(std::shared_ptr<Pending> pending,
                                                                               std::function<void(std::size_t, std::size_t)> report) {
    return [pending, report = std::move(report), &scheduler = mainThread_](std::size_t received, std::size_t expected) {
        scheduler.post([pending, report, received, expected] {
            // Checked when the posted work runs, not when it is posted, as the request may have
            // ended in between.
            if (!pending->cancelled && !pending->answered && pending->wanted()) report(received, expected);
        });
    };
}

void HttpClient::dropAbandoned() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        Pending& pending = *it->second;
        // An answered request is only erased; one still running that nobody wants is cancelled in
        // the transport first.
        if (!pending.answered && !pending.wanted()) {
            pending.cancelled = true;
            network_->cancel(it->first);
        }
        if (pending.answered || pending.cancelled) it = pending_.erase(it);
        else ++it;
    }
}

std::size_t HttpClient::inFlight() const {
    std::size_t count = 0;
    // Each entry adds 1 or 0. The size of pending_ would be too high, as answered requests stay in
    // it until the next dropAbandoned.
    for (const auto& [id, pending] : pending_) count += !pending->answered && !pending->cancelled;
    return count;
}

}  // namespace quartet::engine
