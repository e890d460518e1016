#pragma once
// Serves a built web site, the game's page above all (quartet's browser build), to a browser on
// this machine or, bound to the network, on a phone nearby:
//   GET /                  index.html
//   GET /<path>            the file, with its Content-Type (application/wasm for the program)
// A client that takes gzip gets a file's .gz twin when the site holds one not older than the
// file, as the same file (Content-Encoding: gzip). Every answer carries an ETag and asks the browser to check it again
// before reuse, so a new build shows at the next reload; a matching If-None-Match gets 304.
// Paths that would leave the folder are refused; other methods get 405.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "tools/songdb/MediaFolder.h"

namespace httplib {
class Server;
}

namespace quartet::songdb {

/// Where and how to serve a site folder.
struct SiteOptions {
    std::filesystem::path folder;
    std::string bind = "127.0.0.1";
    int port = 0;  // 0 picks a free port
};

class SiteServer {
public:
    /// Binds the address for the folder; an error says what could not be bound or read.
    static engine::Result<std::unique_ptr<SiteServer>> open(const SiteOptions& options, engine::Log& accessLog);
    ~SiteServer();

    /// The address it listens on, "http://127.0.0.1:PORT".
    std::string address() const;
    /// Answers requests, several at once, until stop(); false when listening failed.
    bool run();
    /// Makes a running run() return; safe from any thread (before run() listens it does nothing: call it again).
    void stop();

private:
    SiteServer(const std::filesystem::path& folder, engine::Log& log, std::unique_ptr<httplib::Server> server, std::string address);
    void route();

    MediaFolder site_;
    engine::Log& log_;
    std::unique_ptr<httplib::Server> server_;
    std::string address_;
};

}  // namespace quartet::songdb
