#pragma once
// cpp-httplib's server with the connection handling a server open to a network needs: one thread
// per connection up to a cap (past it a connection is answered 503 at once), a deadline for each
// request's head and body and for each wait on a slow reader, at most so many headers and bytes of
// head, requests sent back to back answered in order, and a stop that ends every connection at
// once, whatever its client does. Routing and answers stay httplib's.
#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>

#include "engine/core/Result.h"

namespace quartet::songdb {

/// The bounds every connection is held to.
struct ConnectionLimits {
    std::chrono::milliseconds headTimeout{10'000};   // from a request's first byte to the end of its head
    std::chrono::milliseconds bodyTimeout{10'000};   // to the end of its body
    std::chrono::milliseconds idleTimeout{5'000};    // between one answer and the next request
    std::chrono::milliseconds writeTimeout{10'000};  // each wait for a client to take more of an answer
    std::size_t maxConnections = 256;
    std::size_t maxHeaders = 100;
    std::size_t maxHeadBytes = 16 * 1024;
    std::size_t maxRequestsPerConnection = 10'000;
};

class GuardedServer : public httplib::Server {
public:
    /// Says one refused or timed-out request in the access log: the client's address and the status.
    using Refusal = std::function<void(const std::string& address, int status)>;

    GuardedServer(ConnectionLimits limits, Refusal refusal);
    ~GuardedServer() override;

    /// Serves HTTPS with the PEM certificate (chain) and key; an error when they cannot be used together.
    engine::Result<void> useTls(const std::filesystem::path& certificate, const std::filesystem::path& key);
    bool tls() const { return tlsContext_ != nullptr; }
    /// Lets more connections wait to be accepted than httplib's small backlog; after binding.
    void widenBacklog();
    /// Ends every connection now and makes listening stop; safe from any thread, again and again.
    void stopAll();

private:
    bool process_and_close_socket(socket_t sock) override;
    void serve(socket_t sock);
    void refuse(class ConnectionStream& stream, int status, const char* reason);

    ConnectionLimits limits_;
    Refusal refusal_;
    SSL_CTX* tlsContext_ = nullptr;
    int stopFd_;  // an eventfd, readable once stopAll() ran: every connection's waits watch it
    std::atomic<bool> stopping_ = false;
};

}  // namespace quartet::songdb
