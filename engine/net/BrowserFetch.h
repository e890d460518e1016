#pragma once
// The browser build's transport: every GET is the browser's own fetch, run by the page's event
// loop, so nothing waits on the main thread and no thread is needed. It keeps the desktop's
// rules where the browser lets it: only http and https; the size cap enforced as the body
// arrives (and at once when the answer announces a larger length); a transfer that receives
// nothing for the stall time ends as stalled; an answer whose headers do not come within the
// connect time-out ends as timed out (the browser does not say when a connection is made); the
// same result kinds and messages, with secrets redacted. What the browser decides for itself:
// certificates (a failed check is only a failed connection, as is every failure the browser keeps
// to itself, a server without the CORS headers a page needs among them), redirects (at most
// twenty, http and https only) and the User-Agent, which a page cannot set. The extra trusted
// certificate authority of the settings has no meaning here. Results and progress are handed over
// in the page's event callbacks, between frames, on the main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/HttpSettings.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/SecretRedactor.h"

namespace quartet::engine {

class BrowserFetch : public HttpTransport {
public:
    /// A transport whose messages redact the settings' secrets; the browser sends its own User-Agent.
    BrowserFetch(const HttpSettings& settings, std::string userAgent);
    /// Aborts every transfer under way; none of them is reported.
    ~BrowserFetch() override;
    BrowserFetch(const BrowserFetch&) = delete;
    BrowserFetch& operator=(const BrowserFetch&) = delete;

    void start(std::uint64_t id, std::string url, HttpOptions options, Done done) override;
    void cancel(std::uint64_t id) override;

private:
    std::shared_ptr<const SecretRedactor> redactor_;  // shared with the transfers under way
};

}  // namespace quartet::engine
