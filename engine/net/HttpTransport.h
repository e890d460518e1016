#pragma once
// What makes the client's transfers: a GET started under an id of the client's choosing and
// cancelled by it. The build chooses one: on the desktop the network thread (libcurl), in the
// browser the browser's fetch. Either hands each finished transfer's result to its done, once,
// unless the transfer is cancelled first; the client takes it to the main thread from there.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/net/HttpOptions.h"
#include "engine/net/HttpResult.h"

namespace quartet::engine {

class HttpTransport {
public:
    /// Hears a finished transfer's result (on the transport's own thread, if it has one).
    using Done = std::function<void(HttpResult)>;

    virtual ~HttpTransport() = default;

    /// Starts a GET; done runs once unless it is cancelled first, and the options' progress, if
    /// any, runs as the body arrives.
    virtual void start(std::uint64_t id, std::string url, HttpOptions options, Done done) = 0;
    /// Ends a transfer; its done never runs afterwards. An unknown or finished id is ignored.
    virtual void cancel(std::uint64_t id) = 0;
};

}  // namespace quartet::engine
