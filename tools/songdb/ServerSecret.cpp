/*
 * Loads the secret from one source and compares given texts with it. A named file settles the
 * matter: if it cannot be read or is blank, load() fails and does not turn to the environment.
 */
#include "tools/songdb/ServerSecret.h"

#include <cstdlib>

#include "engine/storage/Files.h"

namespace quartet::songdb {

namespace {

// Drops blanks at both ends and keeps inner ones: " a b\n" becomes "a b".
std::string trimmed(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\r\n";
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(BLANKS) - first + 1));
}

}  // namespace

engine::Result<ServerSecret> ServerSecret::load(const std::optional<std::filesystem::path>& file) {
    std::string secret;
    if (file) {
        const engine::Result<std::string> text = engine::readTextFile(*file);
        if (!text) return engine::Error{"--secret-file: " + text.error().message};
        secret = trimmed(*text);
        if (secret.empty()) return engine::Error{"--secret-file: " + file->string() + " holds no secret"};
    } else {
        const char* fromEnvironment = std::getenv(ENVIRONMENT_VARIABLE);
        secret = fromEnvironment ? trimmed(fromEnvironment) : std::string();
        if (secret.empty())
            return engine::Error{std::string("no secret: give --secret-file FILE or set ") + ENVIRONMENT_VARIABLE};
    }
    return ServerSecret(std::move(secret));
}

// The loop has no early exit, and the modulo keeps the index inside a shorter secret. That needs a
// non-empty value_, which load() ensures. Lengths count separately: "abab" against "ab" differs in
// no byte, yet the initial 1 makes it fail.
bool ServerSecret::matches(std::string_view given) const {
    unsigned difference = given.size() == value_.size() ? 0 : 1;
    for (std::size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i]) ^ static_cast<unsigned char>(value_[i % value_.size()]);
    return difference == 0;
}

}  // namespace quartet::songdb
