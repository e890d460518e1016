/*
 * Makes HTTP GETs with libcurl on one background thread and hands each finished one's result to
 * its callback there. start and cancel run on the caller's thread: they only edit queues under the
 * mutex and wake the thread. The loop swaps those queues out, gives each new transfer a configured
 * easy handle, lets libcurl move bytes, reports what completed, and sleeps until a wake-up, a
 * socket event or the poll limit. Running transfers belong to the thread alone, so they need no
 * lock.
 */
#include "engine/net/NetworkThread.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quartet::engine {

namespace {

constexpr const char* ALLOWED_PROTOCOLS = "http,https";
constexpr long MAX_REDIRECTS = 5;
// Below this many bytes a second for the stall time, a transfer counts as stalled.
constexpr long STALL_BYTES_PER_SECOND = 1;
// The longest sleep in curl_multi_poll; a wake-up or a socket event ends it sooner.
constexpr int POLL_MILLISECONDS = 1000;
// Idle connections kept for reuse. libcurl's own default is four per transfer under way, so as a
// burst of transfers ends it would close the connections the next burst is about to reuse.
constexpr long CACHED_CONNECTIONS = 16;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One transfer's easy handle and what it has received so far.
struct Transfer {
    std::uint64_t id = 0;
    std::string url;
    HttpOptions options;
    NetworkThread::Done done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<unsigned char> body;
    bool tooLarge = false;
    curl_off_t reported = 0;  // the bytes received at the last progress report
    char error[CURL_ERROR_SIZE] = {};

    // Not copyable, because libcurl holds raw pointers to this object and its error buffer; the
    // unique_ptr that owns it may move, the object may not.
    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The easy handle goes first: libcurl does not copy the header list, so the list must
        // outlive the handle that refers to it. The handle must have left the multi handle before
        // this runs.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// The size cap is enforced here, as the bytes arrive: a body without an announced length is
// never buffered past the cap.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // A body may reach the cap exactly: with maxBytes 100 and 90 bytes held, a chunk of 10 is kept
    // and one of 11 is refused. Returning less than was offered makes libcurl abort with a write
    // error, so the flag records the real cause for failureOf.
    if (transfer.body.size() + bytes > transfer.options.maxBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    // As unsigned bytes, so the copy is one block move rather than a conversion byte by byte.
    const auto* first = reinterpret_cast<const unsigned char*>(data);
    transfer.body.insert(transfer.body.end(), first, first + bytes);
    return bytes;
}

// libcurl calls this often, moving or not; only a change of the bytes received is reported.
int reportProgress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (received == transfer.reported) return 0;
    transfer.reported = received;
    // libcurl gives an expected size of 0 while the length is unknown. Returning 0 below lets the
    // transfer go on.
    transfer.options.progress(static_cast<std::size_t>(received), static_cast<std::size_t>(expected));
    return 0;
}

bool isTlsFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
            return true;
        default:
            return false;
    }
}

// A time-out after the request went out is a stall; one before is a connection that never came.
HttpFailure timeoutKind(CURL* easy) {
    // The pre-transfer time, in microseconds, stays 0 until name lookup, connection and TLS
    // handshake are done: 120000 at the time-out means Stalled, 0 means TimedOut.
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    return pretransfer > 0 ? HttpFailure::Stalled : HttpFailure::TimedOut;
}

// The size flag is tested before the code, since receive's abort arrives as a plain write error.
// Codes not listed, such as a connection reset halfway through a body, end as CouldNotConnect.
HttpFailure failureOf(CURLcode code, const Transfer& transfer) {
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return HttpFailure::TooLarge;
    if (code == CURLE_UNSUPPORTED_PROTOCOL) return HttpFailure::ProtocolNotAllowed;
    if (code == CURLE_TOO_MANY_REDIRECTS) return HttpFailure::TooManyRedirects;
    if (code == CURLE_OPERATION_TIMEDOUT) return timeoutKind(transfer.easy);
    if (isTlsFailure(code)) return HttpFailure::Tls;
    return HttpFailure::CouldNotConnect;
}

std::string headerValue(CURL* easy, const char* name) {
    curl_header* header = nullptr;
    // Index 0 takes the first header of that name and request -1 the last request of a redirect
    // chain, so the value comes from the final answer. A missing header gives an empty string.
    if (curl_easy_header(easy, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK) return {};
    return header->value;
}

}  // namespace

struct NetworkThread::Impl {
    const std::string userAgent;
    const std::string extraCaFile;
    const SecretRedactor redactor;
    CURLM* multi = nullptr;

    std::mutex mutex;  // guards the three queues below, filled by the main thread
    std::vector<std::unique_ptr<Transfer>> starting;
    std::vector<std::uint64_t> cancelling;
    bool stopping = false;

    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> running;  // network thread only
    std::thread thread;

    Impl(const HttpSettings& settings, std::string agent)
        : userAgent(std::move(agent)), extraCaFile(settings.extraCaFile), redactor(settings.secrets) {
        initialiseCurlOnce();
        multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, CACHED_CONNECTIONS);
        thread = std::thread([this] { loop(); });
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Without the wake-up, join could wait out a whole poll of up to 1000 ms. Join comes
        // before the cleanup, because loop still has to take its transfers out of the multi
        // handle.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void loop() {
        while (takeQueued()) {
            int active = 0;
            curl_multi_perform(multi, &active);
            finishCompleted();
            // A wake-up sent since takeQueued is not lost: it makes this poll return at once.
            curl_multi_poll(multi, nullptr, 0, POLL_MILLISECONDS, nullptr);
        }
        // These transfers end without a call to done. Each handle leaves the multi handle before
        // clear destroys it, the order libcurl asks for.
        for (auto& [id, transfer] : running) curl_multi_remove_handle(multi, transfer->easy);
        running.clear();
    }

    // Moves what the main thread queued into the multi handle; false once the thread must stop.
    bool takeQueued() {
        std::vector<std::unique_ptr<Transfer>> toStart;
        std::vector<std::uint64_t> toCancel;
        {
            std::lock_guard lock(mutex);
            if (stopping) return false;
            toStart.swap(starting);
            toCancel.swap(cancelling);
        }
        for (auto& transfer : toStart) begin(std::move(transfer));
        for (std::uint64_t id : toCancel) drop(id);
        return true;
    }

    void begin(std::unique_ptr<Transfer> transfer) {
        transfer->easy = curl_easy_init();
        configure(*transfer);
        curl_multi_add_handle(multi, transfer->easy);
        // The Transfer stays where it is on the heap; only its owning pointer moves into the map,
        // so the addresses configure gave libcurl stay good.
        running.emplace(transfer->id, std::move(transfer));
    }

    void configure(Transfer& t) {
        CURL* easy = t.easy;
        curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        // Keeps libcurl from using signals for time-outs, which is unsafe in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!extraCaFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, extraCaFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.options.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, STALL_BYTES_PER_SECOND);
        // libcurl reads 0 as no limit, so a stall time of 0 becomes 1 second instead of switching
        // the check off.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, t.options.stallSeconds));
        // Refuses early when the server announces a length over the cap; receive covers bodies
        // without one.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
        // Progress is off in libcurl by default. The callback is set only when there is a
        // listener, so reportProgress calls it without a check.
        if (t.options.progress) {
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, reportProgress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        }
        if (!t.options.ifNoneMatch.empty()) {
            t.headers = curl_slist_append(t.headers, ("If-None-Match: " + t.options.ifNoneMatch).c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
        }
    }

    // An id no longer running has finished or was never known, and is ignored. Erasing destroys
    // the transfer with its done uncalled.
    void drop(std::uint64_t id) {
        const auto found = running.find(id);
        if (found == running.end()) return;
        curl_multi_remove_handle(multi, found->second->easy);
        running.erase(found);
    }

    void finishCompleted() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // Read now: removing the handle below invalidates the message.
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, transfer->easy);
            // Taken out of the map before done runs, yet kept alive until after it, since resultOf
            // still reads the easy handle. No lock is held here, so done may itself call start or
            // cancel.
            std::unique_ptr<Transfer> owned = std::move(running.at(transfer->id));
            running.erase(transfer->id);
            owned->done(resultOf(code, *owned));
        }
    }

    // CURLE_OK means an answer arrived, whatever its status: a 404 keeps its body and becomes
    // HttpError.
    HttpResult resultOf(CURLcode code, Transfer& t) const {
        if (code != CURLE_OK) return failed(code, t);
        HttpResult result;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        result.outcome = outcomeOfStatus(status);
        result.status = static_cast<int>(status);
        result.body = std::move(t.body);
        result.etag = headerValue(t.easy, "ETag");
        const char* type = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type);
        if (type) result.contentType = type;
        result.message = redactor.redact("GET " + t.url + ": HTTP " + std::to_string(status) + ", " +
                                         std::to_string(result.body.size()) + " bytes");
        return result;
    }

    HttpResult failed(CURLcode code, const Transfer& t) const {
        HttpResult result;
        result.failure = failureOf(code, t);
        result.outcome = isRefusal(result.failure) ? HttpOutcome::Refused : HttpOutcome::ConnectionError;
        const std::string detail = t.error[0] ? t.error : curl_easy_strerror(code);
        result.message = redactor.redact("GET " + t.url + ": " + describe(result.failure) + " (" + detail + ")");
        return result;
    }
};

NetworkThread::NetworkThread(const HttpSettings& settings, std::string userAgent)
    : impl_(std::make_unique<Impl>(settings, std::move(userAgent))) {}

// Defined here because Impl is incomplete in the header, and unique_ptr needs the whole type to
// delete it.
NetworkThread::~NetworkThread() = default;

void NetworkThread::start(std::uint64_t id, std::string url, HttpOptions options, Done done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->url = std::move(url);
    transfer->options = std::move(options);
    transfer->done = std::move(done);
    {
        std::lock_guard lock(impl_->mutex);
        impl_->starting.push_back(std::move(transfer));
    }
    curl_multi_wakeup(impl_->multi);
}

void NetworkThread::cancel(std::uint64_t id) {
    {
        std::lock_guard lock(impl_->mutex);
        auto& starting = impl_->starting;
        const auto queued = std::find_if(starting.begin(), starting.end(), [&](const auto& t) { return t->id == id; });
        if (queued != starting.end()) {
            // Not yet taken by the thread, so no libcurl handle exists and erasing is enough; no
            // wake-up is needed.
            starting.erase(queued);
            return;
        }
        impl_->cancelling.push_back(id);
    }
    curl_multi_wakeup(impl_->multi);
}

}  // namespace quartet::engine
