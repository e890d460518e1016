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
// If-None-Match and Range. The access log never shows a query, nor the secret.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "tools/songdb/OriginPolicy.h"
#include "tools/songdb/ServerSecret.h"

namespace httplib {
class Server;
}

namespace quartet::songdb {

/// Where and how to serve a database folder.
struct ServeOptions {
    std::filesystem::path folder;
    std::string bind = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    std::optional<std::filesystem::path> tlsCertificate;
    std::optional<std::filesystem::path> tlsKey;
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
    /// Makes a running run() return; safe from any thread (before run() listens it does nothing: call it again).
    void stop();

private:
    class State;
    SongDatabaseServer(std::unique_ptr<State> state, std::unique_ptr<httplib::Server> server, std::string address);
    void route();

    std::unique_ptr<State> state_;
    std::unique_ptr<httplib::Server> server_;
    std::string address_;
};

}  // namespace quartet::songdb
