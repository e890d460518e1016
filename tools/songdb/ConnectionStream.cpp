/*
 * Carries one client connection, plain or TLS, over a non-blocking socket. Each wait goes through
 * one poll that also watches the stop descriptor, so a stopping server interrupts reads and writes
 * alike. Incoming bytes gather in in_, with consumed_ marking how far they have been read;
 * outgoing bytes gather in out_ until they are flushed. For each request awaitRequest comes before
 * readHead, which leaves the head in the buffer for read to hand out.
 */
#include "tools/songdb/ConnectionStream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quartet::songdb {

namespace {

constexpr std::size_t READ_CHUNK = 16 * 1024;
constexpr std::size_t DRAIN_LIMIT = 1 << 20;       // read no more than this of a refused request
constexpr std::size_t SEND_THRESHOLD = 64 * 1024;  // gathered writes go out past this, or at the answer's end

// A deadline already past gives 0, so poll only looks and returns. Longer waits are cut to 60 s,
// and waitFor goes round again: 90 s takes one poll of 60 s and one of 30 s.
int millisecondsUntil(ConnectionStream::Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ConnectionStream::Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    } else {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    }
    ip = text;
}

// The end of the head in text (just past its blank line), or npos; a bare "\n" ends a line too.
std::size_t headEnd(std::string_view text) {
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
        // In "A\n\r\n" the first newline is at 1 and the blank line ends at 3, so the line below
        // returns 4.
        if (at + 1 < text.size() && text[at + 1] == '\n') return at + 2;
        if (at + 2 < text.size() && text[at + 1] == '\r' && text[at + 2] == '\n') return at + 3;
    }
    return std::string_view::npos;
}

}  // namespace

ConnectionStream::ConnectionStream(int socket, int stopFd, SSL* tls, std::chrono::milliseconds writeTimeout)
    : socket_(socket), stopFd_(stopFd), tls_(tls), writeTimeout_(writeTimeout) {
    // Non-blocking, so a slow client can hold the thread only in waitFor, where the deadline and
    // the stop descriptor apply.
    fcntl(socket_, F_SETFL, fcntl(socket_, F_GETFL) | O_NONBLOCK);
    const int on = 1;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Owns the socket and the TLS session, but not the stop descriptor. The TLS goodbye needs the
// socket, so it goes first. Bytes still in out_ are not sent here, so an answer must be flushed
// beforehand.
ConnectionStream::~ConnectionStream() {
    if (tls_) {
        SSL_shutdown(tls_);
        SSL_free(tls_);
    }
    shutdown(socket_, SHUT_RDWR);
    close(socket_);
}

ConnectionStream::Outcome ConnectionStream::waitFor(short events, Clock::time_point deadline) const {
    pollfd fds[2] = {{socket_, events, 0}, {stopFd_, POLLIN, 0}};
    while (true) {
        const int ready = poll(fds, 2, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Outcome::Closed;
        // Tested before the socket, so stopping wins even when the client has data waiting.
        if (fds[1].revents) return Outcome::Stopped;
        // poll also reports errors and hang-ups here unasked; they count as Ready, and the next
        // read or send then reveals the failure.
        if (fds[0].revents) return Outcome::Ready;
        if (Clock::now() >= deadline) return Outcome::TimedOut;
    }
}

// Appends what the client sent next to in_, waiting for it until the deadline.
ConnectionStream::Outcome ConnectionStream::receive(Clock::time_point deadline) {
    char buffer[READ_CHUNK];
    // Reads before it waits: TLS may already hold decrypted bytes that poll on the socket would
    // not show.
    while (true) {
        short waitEvents = POLLIN;
        if (tls_) {
            const int got = SSL_read(tls_, buffer, sizeof buffer);
            if (got > 0) return in_.append(buffer, static_cast<std::size_t>(got)), Outcome::Ready;
            const int error = SSL_get_error(tls_, got);
            // TLS may need to write before it can read on, so the wait follows what the library
            // asks for, not the direction of the call.
            if (error == SSL_ERROR_WANT_WRITE) waitEvents = POLLOUT;
            else if (error != SSL_ERROR_WANT_READ) return Outcome::Closed;
        } else {
            const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
            if (got > 0) return in_.append(buffer, static_cast<std::size_t>(got)), Outcome::Ready;
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return Outcome::Closed;
        }
        if (const Outcome waited = waitFor(waitEvents, deadline); waited != Outcome::Ready) return waited;
    }
}

ConnectionStream::Outcome ConnectionStream::handshake(Clock::time_point deadline) {
    // A plain connection skips the loop and is ready at once.
    while (tls_) {
        const int accepted = SSL_accept(tls_);
        if (accepted == 1) break;
        const int error = SSL_get_error(tls_, accepted);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return Outcome::Closed;
        if (const Outcome waited = waitFor(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline); waited != Outcome::Ready)
            return waited;
    }
    return Outcome::Ready;
}

ConnectionStream::Outcome ConnectionStream::awaitRequest(Clock::time_point deadline) {
    // Drops only what was read. Bytes of a following request that arrived early stay, and make
    // this return without waiting.
    in_.erase(0, consumed_);
    consumed_ = 0;
    if (!in_.empty()) return Outcome::Ready;
    return receive(deadline);
}

ConnectionStream::Outcome ConnectionStream::readHead(Clock::time_point deadline, std::size_t maxBytes, std::size_t maxHeaders) {
    while (true) {
        // Looks one byte past the limit, so that a buffer just at the limit can be told from one
        // over it.
        const std::string_view buffered(in_.data(), std::min(in_.size(), maxBytes + 1));
        const std::size_t end = headEnd(buffered);
        if (end != std::string_view::npos) {
            const std::size_t lines =
                static_cast<std::size_t>(std::count(buffered.begin(), buffered.begin() + static_cast<long>(end), '\n'));
            // A request line, two headers and the blank line hold 4 newlines, giving 2 headers.
            // headEnd needs two newlines to find an end, so the subtraction cannot wrap.
            return lines - 2 > maxHeaders ? Outcome::TooManyHeaders : Outcome::Ready;  // less the request line and the blank one
        }
        if (buffered.size() > maxBytes) return Outcome::TooLarge;
        // With no blank line yet, the request line and maxHeaders headers account for maxHeaders +
        // 1 newlines; one more means a header too many, refused without waiting for the rest.
        if (static_cast<std::size_t>(std::count(buffered.begin(), buffered.end(), '\n')) > maxHeaders + 1) return Outcome::TooManyHeaders;
        if (const Outcome got = receive(deadline); got != Outcome::Ready) return got;
    }
}

bool ConnectionStream::is_readable() const {
    // Buffered bytes are checked first, since poll sees only what is still in the socket.
    return consumed_ < in_.size() || (tls_ && SSL_pending(tls_) > 0) || waitFor(POLLIN, readDeadline_) == Outcome::Ready;
}

bool ConnectionStream::is_writable() const { return waitFor(POLLOUT, Clock::now() + writeTimeout_) == Outcome::Ready; }

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (consumed_ == in_.size()) {
        in_.clear();
        consumed_ = 0;
        // A close, a time-out and a stop all come out as -1.
        if (receive(readDeadline_) != Outcome::Ready) return -1;
    }
    const std::size_t n = std::min(size, in_.size() - consumed_);
    std::memcpy(ptr, in_.data() + consumed_, n);
    consumed_ += n;
    return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    out_.append(ptr, size);
    if (out_.size() >= SEND_THRESHOLD && !flush()) return -1;
    // Reports the bytes as taken even when they are only gathered; a failure to send them shows in
    // a later write or flush.
    return static_cast<ssize_t>(size);
}

bool ConnectionStream::flush() {
    const bool sent = sendAll(out_.data(), out_.size());
    // Cleared on failure too, as part of it may already have gone out and must not be sent twice.
    out_.clear();
    return sent;
}

// Each wait for the client to take more is bounded by the write time-out, and ends when the server stops.
bool ConnectionStream::sendAll(const char* data, std::size_t size) {
    while (size > 0) {
        short waitEvents = POLLOUT;
        if (tls_) {
            // The cap keeps the length within int. After a wait the call is repeated with the same
            // data and size, as OpenSSL expects of a retry.
            const int sent = SSL_write(tls_, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
            if (sent > 0) {
                data += sent;
                size -= static_cast<std::size_t>(sent);
                continue;
            }
            const int error = SSL_get_error(tls_, sent);
            if (error == SSL_ERROR_WANT_READ) waitEvents = POLLIN;
            else if (error != SSL_ERROR_WANT_WRITE) return false;
        } else {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
            // that could end the process.
            const ssize_t sent = send(socket_, data, size, MSG_NOSIGNAL);
            if (sent > 0) {
                data += sent;
                size -= static_cast<std::size_t>(sent);
                continue;
            }
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        }
        if (waitFor(waitEvents, Clock::now() + writeTimeout_) != Outcome::Ready) return false;
    }
    return true;
}

void ConnectionStream::drainUntilClosed(Clock::time_point deadline) {
    if (tls_) SSL_shutdown(tls_);
    // Closes only the sending side, so the client sees the answer end while its remaining bytes
    // are still read. Closing with unread input can make TCP reset the connection and lose the
    // answer.
    shutdown(socket_, SHUT_WR);
    std::size_t drained = 0;
    while (drained < DRAIN_LIMIT && receive(deadline) == Outcome::Ready) {
        drained += in_.size();
        in_.clear();
    }
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    port = 0;
    // On failure ip keeps what the caller passed in and port stays 0, so remoteAddress returns an
    // empty string.
    if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &size) == 0) addressOf(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    port = 0;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) == 0) addressOf(address, ip, port);
}

std::string ConnectionStream::remoteAddress() const {
    std::string ip;
    int port = 0;
    get_remote_ip_and_port(ip, port);
    return ip;
}

}  // namespace quartet::songdb
