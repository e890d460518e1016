/*
 * Sorts failures and HTTP statuses into the words and outcomes that a transport puts in an
 * HttpResult.
 */
#include "engine/net/HttpResult.h"

namespace quartet::engine {

const char* describe(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::None: return "no failure";
        case HttpFailure::CouldNotConnect: return "could not connect";
        case HttpFailure::Tls: return "TLS failure";
        case HttpFailure::TimedOut: return "timed out connecting";
        case HttpFailure::Stalled: return "stalled";
        case HttpFailure::Cancelled: return "cancelled";
        case HttpFailure::ProtocolNotAllowed: return "refused: only http and https are allowed";
        case HttpFailure::TooLarge: return "refused: the answer is larger than its cap";
        case HttpFailure::TooManyRedirects: return "refused: too many redirects";
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new failure has no words here.
    return "failed";
}

bool isRefusal(HttpFailure failure) {
    return failure == HttpFailure::ProtocolNotAllowed || failure == HttpFailure::TooLarge || failure == HttpFailure::TooManyRedirects;
}

HttpOutcome outcomeOfStatus(long status) {
    if (status == 304) return HttpOutcome::NotModified;
    if (status >= 200 && status < 300) return HttpOutcome::Success;
    // Redirect statuses such as 301 are no success either, so they end as HttpError.
    return HttpOutcome::HttpError;
}

}  // namespace quartet::engine
