#pragma once
// The desktop's transport: the thread that makes every transfer. It alone owns libcurl's multi
// handle, sleeps in curl_multi_poll and is woken when a transfer is started or cancelled, so DNS,
// TLS handshakes and body bytes never touch the main thread. Connections stay cached for reuse
// between transfers. Results and progress are handed over on this thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/HttpSettings.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/SecretRedactor.h"

namespace quartet::engine {

class NetworkThread : public HttpTransport {
public:
    /// Starts the thread; userAgent names the program in every request.
    NetworkThread(const HttpSettings& settings, std::string userAgent);
    /// Stops the thread: transfers under way end unreported.
    ~NetworkThread() override;
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    void start(std::uint64_t id, std::string url, HttpOptions options, Done done) override;
    void cancel(std::uint64_t id) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quartet::engine
