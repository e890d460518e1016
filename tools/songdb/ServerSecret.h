#pragma once
// The database's access secret: read from a file or the environment, never from the command
// line (where any user of the machine could read it), and compared in constant time. One shorter
// than the game sends is refused: every player would be answered 401, and it is soon guessed.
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
    /// The game sends no shorter secret.
    static constexpr std::size_t MIN_LENGTH = 8;
    /// The length of a secret that generate() makes.
    static constexpr std::size_t GENERATED_LENGTH = 40;

    /// The secret from the file (surrounding blanks and line ends dropped), else from the environment; empty is refused.
    static engine::Result<ServerSecret> load(const std::optional<std::filesystem::path>& file);
    /// A new secret of GENERATED_LENGTH letters and digits from the system's random source; an
    /// error when the source cannot be read.
    static engine::Result<std::string> generate();

    /// True when the given text is the secret; the time taken depends on the given length only.
    bool matches(std::string_view given) const;
    /// The secret itself, for registering it with a log that redacts it.
    const std::string& value() const { return value_; }

private:
    explicit ServerSecret(std::string value) : value_(std::move(value)) {}
    std::string value_;
};

}  // namespace quartet::songdb
