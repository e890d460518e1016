#pragma once
// What the program configures about the HTTP client: an extra trusted certificate authority (for
// a self-hosted server with its own certificate) and the secrets to keep out of every message.
// Certificate and host checks are always on; no setting turns them off.
#include <string>
#include <vector>

namespace quartet::engine {

struct HttpSettings {
    /// A PEM file of certificate authorities trusted besides the system's own; empty for none.
    std::string extraCaFile;
    /// Texts redacted from every message besides the values of "auth=" (the database secret, keys).
    std::vector<std::string> secrets;
};

}  // namespace quartet::engine
