#pragma once
// A folder of downloaded answers in front of the HTTP client. A fetch of an address the cache
// holds is a conditional request (If-None-Match with the held entity tag); "not modified" is
// served from the folder, and so is every answer that is not a 2xx one (no connection, an HTTP
// error status, a refused request). The caller keeps an answer only once it has decoded it
// (keep), takes the held entry in place of a fresh body it cannot decode (heldInstead) or, to
// show it before the network answers, at once (held), and drops only an entry that itself no
// longer decodes (forget).
// Entries are keyed by the address with its "auth=" value redacted, so no secret reaches a file;
// each is one file written whole, and the least recently used go when the folder outgrows its limit.
// The cache must outlive the fetches it has started.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Task.h"
#include "engine/net/HttpOptions.h"
#include "engine/net/HttpResult.h"

namespace quartet::engine {

class HttpClient;
class Log;

/// Where a cache keeps its entries and how much room they may take.
struct HttpCacheSettings {
    /// The folder of the entries, made at the first entry kept; empty for a cache that keeps nothing.
    std::filesystem::path folder;
    /// The most bytes the entries may take together; the least recently used go above it.
    std::uintmax_t maxBytes = std::uintmax_t{1} << 30;
};

class HttpCache {
public:
    /// Where a fetched body came from.
    enum class Origin {
        None,         // no body: the network's answer says why
        Network,      // a fresh 2xx answer
        NotModified,  // the held entry, confirmed by a "not modified" answer
        Kept,         // the held entry, because the network gave no usable answer
    };

    /// A fetch's body, where it came from, and the network's own answer.
    struct Answer {
        /// Where the body came from; None when there is no body.
        Origin origin = Origin::None;
        /// The body, fresh or held.
        std::vector<unsigned char> body;
        /// The body's entity tag, fresh or held.
        std::string etag;
        /// What the network answered; its body is moved into body for a 2xx answer.
        HttpResult network;

        /// True when there is a body to use.
        bool hasBody() const { return origin != Origin::None; }
        /// The body read as text.
        std::string_view text() const { return {reinterpret_cast<const char*>(body.data()), body.size()}; }
    };

    /// A cache of the settings' folder over the client; failures to read or write it go to the log.
    HttpCache(HttpClient& client, Log& log, HttpCacheSettings settings);

    /// A GET of the address, conditional when an entry is held, served from the entry unless a 2xx answer came.
    Task<Answer> fetch(std::string url, HttpOptions options);
    /// The held entry (origin Kept) in place of a fresh answer whose body the caller cannot use; no body when none is held.
    Answer heldInstead(const std::string& url, Answer fresh) const;
    /// The held entry (origin Kept) without asking the network, to use while the network is asked; no body when none is held.
    Answer held(const std::string& url) const;
    /// Keeps a fresh answer's body and tag under the address (and marks a held one as just used).
    void keep(const std::string& url, const Answer& answer);
    /// Drops the entry of the address, if one is held.
    void forget(const std::string& url);
    /// The entry's key: the address with every "auth=" value redacted.
    static std::string keyOf(std::string_view url);
    /// The bytes the entries take, as last counted.
    std::uintmax_t heldBytes();

private:
    struct Entry {
        std::string etag;
        std::vector<unsigned char> body;
    };

    std::filesystem::path fileOf(const std::string& key) const;
    std::optional<std::string> heldTag(const std::string& key) const;
    std::optional<Entry> read(const std::string& key) const;
    void touch(const std::string& key) const;
    void write(const std::string& key, const Answer& answer);
    void trim();
    void count();

    HttpClient& client_;
    Log& log_;
    HttpCacheSettings settings_;
    std::optional<std::uintmax_t> heldBytes_;  // counted at the first write, then kept up to date
};

}  // namespace quartet::engine
