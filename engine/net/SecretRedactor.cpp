/*
 * Replaces configured secrets and the values of "auth=" in a copy of the text. The constructor
 * prepares the list once by dropping empty entries and sorting; redact then makes one pass for the
 * secrets and a second for the "auth=" values.
 */
#include "engine/net/SecretRedactor.h"

#include <algorithm>

namespace quartet::engine {

namespace {
constexpr std::string_view AUTH_KEY = "auth=";
constexpr std::string_view REDACTED = "[redacted]";
// A query value ends where the query, the address or the quoted text does.
constexpr std::string_view VALUE_ENDS = "&#;\"' \t\r\n<>";
}  // namespace

SecretRedactor::SecretRedactor(std::vector<std::string> secrets) : secrets_(std::move(secrets)) {
    std::erase_if(secrets_, [](const std::string& s) { return s.empty(); });
    // The longest first, so a secret that contains another is replaced whole.
    std::sort(secrets_.begin(), secrets_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

std::string SecretRedactor::redact(std::string_view text) const {
    std::string out(text);
    redactSecrets(out);
    redactAuthValues(out);
    return out;
}

void SecretRedactor::redactAuthValues(std::string& text) const {
    for (std::size_t at = text.find(AUTH_KEY); at != std::string::npos; at = text.find(AUTH_KEY, at)) {
        const std::size_t start = at + AUTH_KEY.size();
        std::size_t end = text.find_first_of(VALUE_ENDS, start);
        if (end == std::string::npos) end = text.size();
        const std::string_view value(text.data() + start, end - start);
        // "auth=abc&x=1" becomes "auth=[redacted]&x=1". A value the first pass already replaced
        // whole is left alone, while one replaced in part, such as "ab[redacted]", is now covered
        // entirely.
        if (value != REDACTED) text.replace(start, end - start, REDACTED);
        at = start + REDACTED.size();
    }
}

void SecretRedactor::redactSecrets(std::string& text) const {
    for (const auto& secret : secrets_) {
        // Resumes after the inserted text; otherwise a secret that occurs within "[redacted]"
        // would be found there again without end.
        for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + REDACTED.size()))
            text.replace(at, secret.size(), REDACTED);
    }
}

}  // namespace quartet::engine
