#pragma once
// The database's access secret: read from a file or the environment, never from the command
// line (where any user of the machine could read it), and compared in constant time.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace quartet::songdb {

class ServerSecret {
public:
    /// Read when no secret file is given.
    static constexpr const char* ENVIRONMENT_VARIABLE = "QUARTET_SONGDB_SECRET";

    /// The secret from the file (surrounding blanks and line ends dropped), else from the environment; empty is refused.
    static engine::Result<ServerSecret> load(const std::optional<std::filesystem::path>& file);

    /// True when the given text is the secret; the time taken depends on the given length only.
    bool matches(std::string_view given) const;
    /// The secret itself, for registering it with a log that redacts it.
    const std::string& value() const { return value_; }

private:
    explicit ServerSecret(std::string value) : value_(std::move(value)) {}
    std::string value_;
};

}  // namespace quartet::songdb
