#pragma once
// The thread that makes every transfer: it alone owns libcurl's multi handle, sleeps in
// curl_multi_poll and is woken when a transfer is started or cancelled, so DNS, TLS handshakes
// and body bytes never touch the main thread. Connections stay cached for reuse between transfers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpOptions.h"
#include "engine/net/HttpResult.h"
#include "engine/net/HttpSettings.h"
#include "engine/net/SecretRedactor.h"

namespace quartet::engine {

class NetworkThread {
public:
    /// Called on the network thread with a finished transfer's result.
    using Done = std::function<void(HttpResult)>;

    /// Starts the thread; userAgent names the program in every request.
    NetworkThread(const HttpSettings& settings, std::string userAgent);
    /// Stops the thread: transfers under way end unreported.
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    /// Starts a GET under an id of the caller's choosing; done runs once unless it is cancelled first.
    void start(std::uint64_t id, std::string url, HttpOptions options, Done done);
    /// Ends a transfer; its done never runs afterwards. An unknown or finished id is ignored.
    void cancel(std::uint64_t id);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quartet::engine
