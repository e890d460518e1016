#pragma once
// One accepted connection as the HTTP layer reads and writes it, plain or TLS. What is read is
// kept from one request to the next, so requests sent back to back (pipelined) are all answered,
// in order; a request's head is read whole, within a deadline and limits, before it is parsed;
// every wait ends at its deadline or as soon as the server stops; what an answer writes goes out
// in as few sends as it can.
#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <string>

namespace quartet::songdb {

class ConnectionStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    /// How a wait or the reading of a request's head ended.
    enum class Outcome { Ready, TimedOut, Closed, Stopped, TooLarge, TooManyHeaders };

    /// Takes the socket (and the TLS session, when given) and makes the socket non-blocking; stopFd
    /// becomes readable when the server stops. Closes both when destroyed.
    ConnectionStream(int socket, int stopFd, SSL* tls, std::chrono::milliseconds writeTimeout);
    ~ConnectionStream() override;
    ConnectionStream(const ConnectionStream&) = delete;
    ConnectionStream& operator=(const ConnectionStream&) = delete;

    /// The TLS handshake (Ready at once without TLS).
    Outcome handshake(Clock::time_point deadline);
    /// Waits for the first byte of the next request.
    Outcome awaitRequest(Clock::time_point deadline);
    /// Reads until the buffered bytes hold a whole head (request line, headers, blank line).
    Outcome readHead(Clock::time_point deadline, std::size_t maxBytes, std::size_t maxHeaders);
    /// Where reading the rest of this request (its body) must end.
    void setReadDeadline(Clock::time_point deadline) { readDeadline_ = deadline; }
    /// Sends what was written and not yet sent; false when the client is gone or too slow.
    bool flush();
    /// Ends sending and reads what the client still sends until it closes or the deadline, so an
    /// answer sent before all of a request was read reaches the client instead of a reset.
    void drainUntilClosed(Clock::time_point deadline);
    /// The peer's address, for the log.
    std::string remoteAddress() const;

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

private:
    Outcome receive(Clock::time_point deadline);
    Outcome waitFor(short events, Clock::time_point deadline) const;
    bool sendAll(const char* data, std::size_t size);

    int socket_;
    int stopFd_;
    SSL* tls_;
    std::chrono::milliseconds writeTimeout_;
    std::string in_;            // read and not yet handed to the parser
    std::size_t consumed_ = 0;  // of in_, handed over already
    std::string out_;           // written and not yet sent
    Clock::time_point readDeadline_ = Clock::now();
};

}  // namespace quartet::songdb
