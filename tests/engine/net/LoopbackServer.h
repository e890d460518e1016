#pragma once
// An HTTP or HTTPS server on a free loopback port, run on its own threads for the length of a
// test. It counts the connections it has accepted (each has its own client port) and stops
// and joins when it goes out of scope.
#include <httplib.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace quartet::testing {

class LoopbackServer {
public:
    /// A plain HTTP server.
    LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>(), "http") {}
    /// An HTTPS server with the certificate and key of those PEM files.
    LoopbackServer(const std::string& certificateFile, const std::string& keyFile)
        : LoopbackServer(std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str()), "https") {}
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// Where the test adds its handlers, before start().
    httplib::Server& routes() { return *server_; }
    /// Binds a free loopback port and serves until the server goes out of scope.
    void start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() does nothing to a server whose loop has not begun yet.
        while (!server_->is_running()) std::this_thread::yield();
    }
    /// Stops serving and waits for the server's threads.
    void stop() {
        if (!thread_.joinable()) return;
        server_->stop();
        thread_.join();
    }
    /// The port it listens on.
    int port() const { return port_; }
    /// The address of a path on this server.
    std::string url(const std::string& path) const { return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path; }
    /// The connections accepted so far that have sent a request.
    std::size_t connections() const {
        std::lock_guard lock(mutex_);
        return clientPorts_.size();
    }

private:
    LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme)
        : server_(std::move(server)), scheme_(std::move(scheme)) {
        server_->set_keep_alive_max_count(1000);
        // Stopping waits for idle kept-alive connections; a short wait keeps each test short.
        server_->set_keep_alive_timeout(1);
        // Headers and body go out in separate writes; without this each answer waits for a delayed acknowledgement.
        server_->set_tcp_nodelay(true);
        server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            std::lock_guard lock(mutex_);
            clientPorts_.insert(request.remote_port);
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::set<int> clientPorts_;
};

}  // namespace quartet::testing
