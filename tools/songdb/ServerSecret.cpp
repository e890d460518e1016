/*
 * Obtains the secret, makes new ones and checks what a client presents. load takes one source,
 * trims it and enforces the minimum length before a ServerSecret exists. generate returns plain
 * text instead, which has to be stored and loaded before it can be matched against.
 */
#include "tools/songdb/ServerSecret.h"

#include <fmt/format.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/storage/Files.h"

namespace quartet::songdb {

namespace {

std::string trimmed(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\r\n";
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    // For "  ab\n" first is 2 and the last kept index 3, so the length is 3 - 2 + 1 = 2; blanks
    // inside the text stay.
    return std::string(text.substr(first, text.find_last_not_of(BLANKS) - first + 1));
}

// These are 62 characters, so FAIR_BYTES is 256 - 8 = 248, four full rounds. Without that cut,
// bytes 248 to 255 would give A to H a fifth chance.
constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The largest multiple of the alphabet's size a byte holds: bytes from it up are drawn again, so
// every character is equally likely.
constexpr unsigned FAIR_BYTES = 256 - 256 % ALPHABET.size();

}  // namespace

engine::Result<ServerSecret> ServerSecret::load(const std::optional<std::filesystem::path>& file) {
    std::string secret;
    if (file) {
        const engine::Result<std::string> text = engine::readTextFile(*file);
        if (!text) return engine::Error{"--secret-file: " + text.error().message};
        secret = trimmed(*text);
        // A given file that is blank is an error; the environment is not tried in its place.
        if (secret.empty()) return engine::Error{"--secret-file: " + file->string() + " holds no secret"};
    } else {
        const char* fromEnvironment = std::getenv(ENVIRONMENT_VARIABLE);
        secret = fromEnvironment ? trimmed(fromEnvironment) : std::string();
        if (secret.empty())
            return engine::Error{std::string("no secret: give --secret-file FILE or set ") + ENVIRONMENT_VARIABLE};
    }
    if (secret.size() < MIN_LENGTH)
        return engine::Error{
            fmt::format("{}: the secret has {} characters, but the game sends none shorter than {} "
                        "(`quartet-songdb secret` prints a new one)",
                        file ? "--secret-file " + file->string() : std::string("$") + ENVIRONMENT_VARIABLE, secret.size(), MIN_LENGTH)};
    return ServerSecret(std::move(secret));
}

engine::Result<std::string> ServerSecret::generate() {
    std::string secret;
    while (secret.size() < GENERATED_LENGTH) {
        unsigned char bytes[64];
        const ssize_t got = getrandom(bytes, sizeof bytes, 0);
        // A signal interrupted the call before any bytes came, so the draw is repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return engine::Error{std::string("cannot read the system's random source: ") + std::strerror(errno)};
        // Only the got bytes are filled in, which may be fewer than 64; the outer loop draws again
        // until enough were accepted.
        for (ssize_t i = 0; i < got && secret.size() < GENERATED_LENGTH; ++i)
            if (bytes[i] < FAIR_BYTES) secret += ALPHABET[bytes[i] % ALPHABET.size()];
    }
    return secret;
}

bool ServerSecret::matches(std::string_view given) const {
    // A wrong length sets a bit that the loop can only add to. Without it a secret written twice
    // would match, because the index wraps round. The wrap needs a non-empty value_, which load
    // ensures.
    unsigned difference = given.size() == value_.size() ? 0 : 1;
    for (std::size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i]) ^ static_cast<unsigned char>(value_[i % value_.size()]);
    return difference == 0;
}

}  // namespace quartet::songdb
