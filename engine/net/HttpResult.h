#pragma once
// The outcome of one GET, as the game tells outcomes apart: a body (or "not modified"), a failed
// connection, an HTTP error status with its body, or a request the client refused to make or
// finish. Every outcome carries a message fit for a log line, with secrets already redacted.
#include <string>
#include <string_view>
#include <vector>

namespace quartet::engine {

/// What became of a request.
enum class HttpOutcome {
    Success,          // a 2xx answer with its body
    NotModified,      // 304: the entity tag given still matches
    ConnectionError,  // no answer: see HttpFailure
    HttpError,        // an answer with a status of 400 or more (or another one that is not a success)
    Refused,          // the client would not go on: see HttpFailure
};

/// Why a request got no answer, or was refused; None for answers.
enum class HttpFailure {
    None,
    CouldNotConnect,     // name not resolved, connection refused or reset
    Tls,                 // the certificate or the handshake failed
    TimedOut,            // no connection within the connect time-out
    Stalled,             // the answer stopped coming for longer than the stall time-out
    Cancelled,           // nobody waits for the answer any more, or the engine ended
    ProtocolNotAllowed,  // a scheme other than http or https, first or after a redirect
    TooLarge,            // the body outgrew the request's size cap
    TooManyRedirects,    // more redirects than the client follows
};

struct HttpResult {
    /// What became of the request.
    HttpOutcome outcome = HttpOutcome::ConnectionError;
    /// Why there was no answer, or why it was refused.
    HttpFailure failure = HttpFailure::None;
    /// The HTTP status of an answer; 0 when there was none.
    int status = 0;
    /// The body of an answer (a success or an HTTP error); empty otherwise.
    std::vector<unsigned char> body;
    /// The answer's ETag header, empty when it had none.
    std::string etag;
    /// The answer's Content-Type header, empty when it had none.
    std::string contentType;
    /// What happened, naming the address (secrets redacted), for the log.
    std::string message;

    /// True for a 2xx answer.
    bool ok() const { return outcome == HttpOutcome::Success; }
    /// The body read as text.
    std::string_view text() const { return {reinterpret_cast<const char*>(body.data()), body.size()}; }
};

/// The words a message uses for a failure ("stalled").
const char* describe(HttpFailure failure);
/// True for the failures that are the client's refusals rather than a missing answer.
bool isRefusal(HttpFailure failure);
/// What an answer with this HTTP status is: a success, "not modified" or an HTTP error.
HttpOutcome outcomeOfStatus(long status);

}  // namespace quartet::engine
