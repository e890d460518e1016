#pragma once
// The read side of the song database's REST shape, for self-hosting, song makers and tests:
//   GET /.json?auth=SECRET            the whole catalogue document
//   GET /<key>/<key>.json?auth=SECRET  a subtree (array elements by index), null when absent
//   GET /media/...                     media files, without the secret, with byte ranges
//   GET /settings/ServerData.json      the remote settings document, without the secret
//   OPTIONS                            a browser's preflight: 204 with what a page may send
// Every answer carries an ETag and a matching If-None-Match gets 304. The whole document is gzipped
// once at start and those bytes go to every client that accepts gzip; other JSON is compressed per
// answer. Other methods get 405. Every answer, failures included, carries the CORS headers a page
// on an allowed origin needs to read it (the ETag exposed); a preflight allows GET and HEAD with
// If-None-Match and Range. The access log never shows a query, nor the secret. Byte ranges
// are merged and bounded (ByteRanges); connections are held to ConnectionLimits. The folder is
// read again when its document changes, or on reload().
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "tools/songdb/GuardedServer.h"
#include "tools/songdb/OriginPolicy.h"
#include "tools/songdb/ServerSecret.h"

namespace quartet::songdb {

/// Where and how to serve a database folder.
struct ServeOptions {
    std::filesystem::path folder;
    std::string bind = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    std::optional<std::filesystem::path> tlsCertificate;
    std::optional<std::filesystem::path> tlsKey;
    ConnectionLimits limits;
    std::chrono::milliseconds rereadInterval{1000};  // how often the document is looked at for a change
    // The origins of web pages that may read the answers (OriginPolicy): any by default, since the
    // catalogue is public, only read by GET, and no credentials are ever allowed.
    std::vector<std::string> allowedOrigins = {OriginPolicy::ANY};
};

class SongDatabaseServer {
public:
    /// The body of every answer to a missing or wrong secret.
    static constexpr const char* PERMISSION_DENIED = R"({"error" : "Permission denied"})";

    /// Loads the folder and binds the address; an error names what could not be read or bound.
    static engine::Result<std::unique_ptr<SongDatabaseServer>> open(const ServeOptions& options, ServerSecret secret,
                                                                    engine::Log& accessLog);
    ~SongDatabaseServer();

    /// The address it listens on, "http://127.0.0.1:PORT" (https with TLS).
    std::string address() const;
    /// Answers requests, several at once, until stop(); false when listening failed.
    bool run();
    /// Makes a running run() return within moments, ending every connection; safe from any thread.
    /// It is final: the server serves no more connections afterwards (before run() listens it cannot
    /// stop the listening: call it again).
    void stop();
    /// Reads the folder again and serves what it holds from the next request on; on an error it
    /// goes on serving what it had, and the error says why. Either is logged.
    engine::Result<void> reload();

private:
    class State;
    SongDatabaseServer(ServeOptions options, ServerSecret secret, OriginPolicy origins, engine::Log& log,
                       std::shared_ptr<const State> state, std::unique_ptr<GuardedServer> server, std::string address);
    void route();
    std::shared_ptr<const State> current() const;
    void watchFolder();

    ServeOptions options_;
    ServerSecret secret_;
    OriginPolicy origins_;
    engine::Log& log_;
    mutable std::mutex stateMutex_;
    std::shared_ptr<const State> state_;  // replaced whole on a reload; a request keeps the one it began with
    std::unique_ptr<GuardedServer> server_;
    std::string address_;
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool stopped_ = false;
};

}  // namespace quartet::songdb
