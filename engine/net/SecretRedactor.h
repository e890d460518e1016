#pragma once
// Keeps secrets out of what the network layer says: the value of every "auth=" query parameter
// and every configured secret are written as "[redacted]", wherever they occur in a text (an
// address, libcurl's own error text, an effective URL after redirects).
#include <string>
#include <string_view>
#include <vector>

namespace quartet::engine {

class SecretRedactor {
public:
    /// A redactor of "auth=" values and of the given secrets (empty ones are ignored).
    explicit SecretRedactor(std::vector<std::string> secrets = {});

    /// The text with every secret replaced by "[redacted]".
    std::string redact(std::string_view text) const;

private:
    void redactAuthValues(std::string& text) const;
    void redactSecrets(std::string& text) const;

    std::vector<std::string> secrets_;
};

}  // namespace quartet::engine
