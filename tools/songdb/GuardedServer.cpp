/*
 * Runs httplib's routing over connections that it times, limits and stops itself. The accept loop
 * hands each socket to ConnectionThreads, which runs it on a thread of its own or, past the cap,
 * on the accepting thread. Either way process_and_close_socket() calls serve(), which wraps the
 * socket in a ConnectionStream and repeats wait, head, process_request() and flush, leaving
 * through refuse() when a head breaks a limit. Connections share stopping_ and stopFd_, which
 * stopAll() sets to end them, and tlsContext_, which has to be in place before the first
 * connection arrives.
 */
#include "tools/songdb/GuardedServer.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "tools/songdb/ConnectionStream.h"

namespace quartet::songdb {

namespace {

constexpr int LISTEN_BACKLOG = 1024;
constexpr auto LINGER = std::chrono::seconds(1);  // how long a refused client may go on sending

// One thread per connection, up to a cap; a connection past it runs on the accepting thread,
// which then only refuses it. Shutting down waits for every connection's thread to end.
class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(std::size_t cap) : cap_(cap) {}

    void enqueue(std::function<void()> connection) override {
        {
            std::unique_lock lock(mutex_);
            if (running_ < cap_) {
                // Counted under the lock and before the thread starts, so connections arriving
                // together cannot overrun the cap.
                ++running_;
                std::thread([this, connection = std::move(connection)] {
                    connection();
                    // The thread is detached, so this count is all that tells shutdown() it has
                    // ended. Notifying with the lock held keeps the waiter from going on, and the
                    // queue from being destroyed, while ended_ is still in use.
                    std::lock_guard done(mutex_);
                    --running_;
                    ended_.notify_all();
                }).detach();
                return;
            }
        }
        // The lock is released by now, so running connections can still end and lower the count.
        // With a cap of 256 and 256 running, the next connection gets here; the flag is
        // thread-local, so those 256 go on reading false.
        overCap_ = true;
        connection();
        overCap_ = false;
    }
    void shutdown() override {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [this] { return running_ == 0; });
    }
    /// True on the thread that runs a connection past the cap.
    static bool overCap() { return overCap_; }

private:
    static inline thread_local bool overCap_ = false;
    std::size_t cap_;
    std::size_t running_ = 0;
    std::mutex mutex_;
    std::condition_variable ended_;
};

// The default stands for 503, so any other status given to refuse() needs a case here.
const char* reasonOf(int status) {
    switch (status) {
        case 408: return "Request Timeout";
        case 431: return "Request Header Fields Too Large";
        default: return "Service Unavailable";
    }
}

}  // namespace

GuardedServer::GuardedServer(ConnectionLimits limits, Refusal refusal)
    : limits_(limits), refusal_(std::move(refusal)), stopFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    new_task_queue = [cap = limits_.maxConnections] { return new ConnectionThreads(cap); };
    // These two feed the Keep-Alive header httplib writes; the waiting and counting themselves are
    // done in serve(). The cast drops fractions of a second: 5000 ms is announced as 5, and 5900
    // ms would be too.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTimeout).count());
    set_keep_alive_max_count(limits_.maxRequestsPerConnection);
}

GuardedServer::~GuardedServer() {
    if (tlsContext_) SSL_CTX_free(tlsContext_);
    // No connection may still be waiting by now, since the system can give a closed descriptor's
    // number to something else.
    close(stopFd_);
}

engine::Result<void> GuardedServer::useTls(const std::filesystem::path& certificate, const std::filesystem::path& key) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    const bool usable = context && SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1 &&
                        SSL_CTX_use_certificate_chain_file(context, certificate.c_str()) == 1 &&
                        SSL_CTX_use_PrivateKey_file(context, key.c_str(), SSL_FILETYPE_PEM) == 1 && SSL_CTX_check_private_key(context) == 1;
    if (!usable) {
        // Also reached when SSL_CTX_new() gave null, which SSL_CTX_free() accepts. tlsContext_ is
        // left as it was.
        SSL_CTX_free(context);
        return engine::Error{fmt::format("cannot use the certificate {} with the key {}", certificate.string(), key.string())};
    }
    tlsContext_ = context;
    return {};
}

// Calling listen() again on a listening socket only changes its backlog; Linux lowers the value to
// its own system-wide maximum if that is smaller.
void GuardedServer::widenBacklog() { ::listen(svr_sock_, LISTEN_BACKLOG); }

void GuardedServer::stopAll() {
    // Set before the eventfd is written, so a connection woken by it already finds the flag true
    // and does not begin another request.
    stopping_ = true;
    const std::uint64_t one = 1;
    (void)::write(stopFd_, &one, sizeof one);
    stop();
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    // The socket is closed by the ConnectionStream inside serve(), so it must not be closed or
    // used again here.
    serve(sock);
    return true;
}

void GuardedServer::refuse(ConnectionStream& stream, int status, const char* reason) {
    // The reason goes into the JSON as it is, so it must hold no quote or backslash.
    const std::string body = fmt::format(R"({{"error" : "{}"}})", reason);
    const std::string answer =
        fmt::format("HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\nConnection: close\r\n{}\r\n{}", status,
                    reasonOf(status), body.size(), status == 503 ? "Retry-After: 1\r\n" : "", body);
    stream.write(answer.data(), answer.size());
    stream.flush();
    refusal_(stream.remoteAddress(), status);
    // A connection past the cap is refused on the accepting thread, which must not linger.
    if (!ConnectionThreads::overCap()) stream.drainUntilClosed(ConnectionStream::Clock::now() + LINGER);
}

// The connection's requests one after another, each head read whole within its limits before
// httplib parses and answers it.
void GuardedServer::serve(socket_t sock) {
    using Clock = ConnectionStream::Clock;
    using Outcome = ConnectionStream::Outcome;
    SSL* session = tlsContext_ ? SSL_new(tlsContext_) : nullptr;
    if (session) SSL_set_fd(session, sock);
    ConnectionStream stream(sock, stopFd_, session, limits_.writeTimeout);
    // Comes before the handshake, which may wait as long as headTimeout and would keep the
    // accepting thread from accepting.
    if (ConnectionThreads::overCap()) return refuse(stream, 503, "Too many connections: try again shortly");
    if (stream.handshake(Clock::now() + limits_.headTimeout) != Outcome::Ready) return;
    for (std::size_t served = 0; !stopping_ && served < limits_.maxRequestsPerConnection; ++served) {
        // The first request has no answer before it, so it gets the head's time (10 s by default)
        // and later ones the idle time (5 s). Running out here closes without an answer, as no
        // request has begun.
        const Outcome waited = stream.awaitRequest(Clock::now() + (served == 0 ? limits_.headTimeout : limits_.idleTimeout));
        if (waited != Outcome::Ready) return;
        const Outcome head = stream.readHead(Clock::now() + limits_.headTimeout, limits_.maxHeadBytes, limits_.maxHeaders);
        if (head == Outcome::TimedOut) return refuse(stream, 408, "The request's head did not arrive in time");
        if (head == Outcome::TooLarge) return refuse(stream, 431, "The request's head is too large");
        if (head == Outcome::TooManyHeaders) return refuse(stream, 431, "The request has too many headers");
        // What is left is Closed or Stopped, where no answer is due.
        if (head != Outcome::Ready) return;
        stream.setReadDeadline(Clock::now() + limits_.bodyTimeout);
        // Tells httplib to announce the close with this answer. With a limit of 10,000 that is the
        // request for which served is 9,999.
        const bool last = stopping_ || served + 1 == limits_.maxRequestsPerConnection;
        bool closed = false;
        // httplib answers byte ranges on its own, without bounds: the routes answer them instead.
        const bool answered = process_request(stream, last, closed, [](httplib::Request& request) { request.ranges.clear(); });
        // The flush comes first in the condition, so the answer is sent even when the connection
        // ends after it.
        if (!stream.flush() || !answered || closed) return;
    }
}

}  // namespace quartet::songdb
