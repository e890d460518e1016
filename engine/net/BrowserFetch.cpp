/*
 * Runs GETs through the browser's fetch. BrowserFetch::start files a Transfer under a new number
 * in one list shared by every BrowserFetch and gives that number to the page. For a whole answer
 * the page asks quartet_fetch_body for a buffer, then calls quartet_fetch_done; a failure goes to
 * quartet_fetch_failed. Both take the transfer out of the list before calling its done function,
 * so it is called at most once. Cancelling and destroying the client abort in the page and erase
 * the entry, so a report that still comes finds nothing and is ignored.
 */
#include "engine/net/BrowserFetch.h"

#include <emscripten.h>

#include <cctype>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Memory.h"

// In BrowserFetch.js: starts the fetch of one transfer, which reports its end through the
// functions at the end of this file (the body copied into the transfer's buffer, or a failure
// kind with the browser's words); aborts one, which reports nothing.
extern "C" {
// The handle and the limits cross as doubles because JavaScript numbers are doubles, exact for
// whole numbers up to 2^53.
void quartet_fetch_start(double handle, const char* url, const char* ifNoneMatch, double connectMs, double stallMs, double maxBytes,
                         int progress);
void quartet_fetch_abort(double handle);
}

namespace quartet::engine {

namespace {

// Failure kinds as the page's script reports them.
constexpr int PAGE_COULD_NOT_CONNECT = 0;
// These numbers are an agreement with BrowserFetch.js: one changed on this side alone would report
// one failure as another.
constexpr int PAGE_TIMED_OUT = 1;
constexpr int PAGE_STALLED = 2;
constexpr int PAGE_TOO_LARGE = 3;
constexpr int PAGE_PROTOCOL_NOT_ALLOWED = 4;

// Owner and id together name a transfer, since each HttpClient counts its ids from 1 and two
// clients can use the same one.
struct Transfer {
    // Only compared, never followed.
    const BrowserFetch* owner = nullptr;
    std::uint64_t id = 0;
    std::string url;
    HttpOptions options;
    HttpTransport::Done done;
    std::shared_ptr<const SecretRedactor> redactor;
    std::vector<unsigned char> body;  // filled by the page when the answer is whole
};

// Every transfer under way in the page, by the number the page knows it by.
std::unordered_map<double, Transfer>& underWay() {
    // Kept outside any BrowserFetch because the functions the page calls receive a number and no
    // object.
    static std::unordered_map<double, Transfer> transfers;
    return transfers;
}

// Numbers are not reused, so a late report on an ended transfer cannot reach a newer one.
double nextHandle = 1;

// The page's number of a client's transfer, if it is under way.
std::optional<double> handleOf(const BrowserFetch* owner, std::uint64_t id) {
    // The list is keyed by the page's number, so finding a client's id means walking it.
    for (const auto& [handle, transfer] : underWay())
        if (transfer.owner == owner && transfer.id == id) return handle;
    return std::nullopt;
}

// A transfer taken out of the list as it ends; none when it was cancelled meanwhile.
std::optional<Transfer> takeTransfer(double handle) {
    auto& transfers = underWay();
    const auto found = transfers.find(handle);
    if (found == transfers.end()) return std::nullopt;
    // Moved out before the erase, which destroys the entry. The done function then runs on a
    // transfer no longer listed, and may start or cancel others without disturbing it.
    Transfer transfer = std::move(found->second);
    transfers.erase(found);
    return transfer;
}

HttpFailure failureOfPage(int kind) {
    switch (kind) {
        case PAGE_TIMED_OUT: return HttpFailure::TimedOut;
        case PAGE_STALLED: return HttpFailure::Stalled;
        case PAGE_TOO_LARGE: return HttpFailure::TooLarge;
        case PAGE_PROTOCOL_NOT_ALLOWED: return HttpFailure::ProtocolNotAllowed;
        // A kind this build does not know is also reported as a failed connection.
        case PAGE_COULD_NOT_CONNECT:
        default: return HttpFailure::CouldNotConnect;
    }
}

bool speaksHttp(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    // The cast to unsigned char is needed: std::tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

HttpResult failed(HttpFailure failure, const std::string& url, const std::string& detail, const SecretRedactor& redactor) {
    HttpResult result;
    result.failure = failure;
    result.outcome = isRefusal(failure) ? HttpOutcome::Refused : HttpOutcome::ConnectionError;
    // The whole line is redacted after it is put together, because the detail may repeat the
    // address.
    result.message = redactor.redact("GET " + url + ": " + describe(failure) + " (" + detail + ")");
    return result;
}

HttpResult answered(int status, std::vector<unsigned char> body, std::string etag, std::string type, const std::string& url,
                    const SecretRedactor& redactor) {
    HttpResult result;
    result.outcome = outcomeOfStatus(status);
    result.status = status;
    result.body = std::move(body);
    result.etag = std::move(etag);
    result.contentType = std::move(type);
    // The size is read from result.body, since the parameter has been moved from by now. A 200
    // with 1500 bytes gives "GET <address>: HTTP 200, 1500 bytes".
    result.message =
        redactor.redact("GET " + url + ": HTTP " + std::to_string(status) + ", " + std::to_string(result.body.size()) + " bytes");
    return result;
}

}  // namespace

BrowserFetch::BrowserFetch(const HttpSettings& settings, std::string) : redactor_(std::make_shared<SecretRedactor>(settings.secrets)) {}

BrowserFetch::~BrowserFetch() {
    auto& transfers = underWay();
    for (auto it = transfers.begin(); it != transfers.end();) {
        if (it->second.owner != this) {
            ++it;
            continue;
        }
        // The abort reports nothing, so these transfers' done functions are destroyed without
        // being called.
        quartet_fetch_abort(it->first);
        it = transfers.erase(it);
    }
}

void BrowserFetch::start(std::uint64_t id, std::string url, HttpOptions options, Done done) {
    if (!speaksHttp(url)) {
        // Here done runs inside start itself, so a caller must have its own records ready before
        // calling start.
        done(failed(HttpFailure::ProtocolNotAllowed, url, "not an http or https address", *redactor_));
        return;
    }
    const double handle = nextHandle++;
    const double connectMs = static_cast<double>(options.connectTimeoutMs);
    // A stall time of zero or less becomes one second: 0 gives 1000 ms, 30 gives 30000 ms.
    const double stallMs = 1000.0 * static_cast<double>(options.stallSeconds > 0 ? options.stallSeconds : 1);
    const double maxBytes = static_cast<double>(options.maxBytes);
    const int progress = options.progress ? 1 : 0;
    Transfer& transfer = underWay()[handle];
    transfer = Transfer{this, id, std::move(url), std::move(options), std::move(done), redactor_, {}};
    // The transfer is stored before the page hears of it, and the strings come from the stored
    // copy because the parameters were moved away.
    quartet_fetch_start(handle, transfer.url.c_str(), transfer.options.ifNoneMatch.c_str(), connectMs, stallMs, maxBytes, progress);
}

void BrowserFetch::cancel(std::uint64_t id) {
    // An id that has ended or was never started is not found, and cancelling it does nothing.
    const std::optional<double> handle = handleOf(this, id);
    if (!handle) return;
    quartet_fetch_abort(*handle);
    underWay().erase(*handle);
}

}  // namespace quartet::engine

// The page's script reports here; each call runs between frames on the main thread.
extern "C" {

EMSCRIPTEN_KEEPALIVE unsigned char* quartet_fetch_body(double handle, int bytes) {
    auto& transfers = quartet::engine::underWay();
    const auto found = transfers.find(handle);
    // Null tells the page there is nowhere to put the body: the transfer was cancelled, the length
    // is negative or the memory is refused.
    if (found == transfers.end() || bytes < 0 || !quartet::engine::memoryFor(static_cast<std::size_t>(bytes))) return nullptr;
    found->second.body.resize(static_cast<std::size_t>(bytes));
    return found->second.body.data();
}

EMSCRIPTEN_KEEPALIVE void quartet_fetch_done(double handle, int status, const char* etag, const char* type) {
    auto transfer = quartet::engine::takeTransfer(handle);
    if (!transfer) return;
    // The tag and type are copied into strings here, so the page's memory is not needed after the
    // call.
    transfer->done(quartet::engine::answered(status, std::move(transfer->body), etag, type, transfer->url, *transfer->redactor));
}

EMSCRIPTEN_KEEPALIVE void quartet_fetch_failed(double handle, int kind, const char* words) {
    auto transfer = quartet::engine::takeTransfer(handle);
    if (!transfer) return;
    transfer->done(quartet::engine::failed(quartet::engine::failureOfPage(kind), transfer->url, words, *transfer->redactor));
}

EMSCRIPTEN_KEEPALIVE void quartet_fetch_progress(double handle, double received, double expected) {
    const auto& transfers = quartet::engine::underWay();
    const auto found = transfers.find(handle);
    // Progress leaves the transfer in the list, as its end is still to come.
    if (found == transfers.end() || !found->second.options.progress) return;
    found->second.options.progress(static_cast<std::size_t>(received), static_cast<std::size_t>(expected));
}
}
