/*
 * Checks that a redactor built from a list of secrets replaces each of them, and whatever follows
 * auth= up to the next delimiter, while the rest of the text stays as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/net/SecretRedactor.h"

using quartet::engine::SecretRedactor;

TEST(SecretRedactor, WritesEverySecretAsRedacted) {
    // The empty entry must match nothing. "media-key" has to go before "key", or its path would
    // end up as "media-[redacted]".
    const SecretRedactor redactor({"media-key", "", "key"});
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"GET https://db.example/.json?auth=abc123", "GET https://db.example/.json?auth=[redacted]"},
        {"https://db.example/a.json?lang=en&auth=abc123&x=1", "https://db.example/a.json?lang=en&auth=[redacted]&x=1"},
        {"auth=one then auth=two#part", "auth=[redacted] then auth=[redacted]#part"},
        {"Could not resolve 'h?auth=abc123'", "Could not resolve 'h?auth=[redacted]'"},
        {"https://cdn.example/media-key/icon.png", "https://cdn.example/[redacted]/icon.png"},
        {"a key and a media-key", "a [redacted] and a [redacted]"},
        {"nothing secret here", "nothing secret here"},
        {"auth=", "auth=[redacted]"},
    };
    for (const auto& c : cases) EXPECT_EQ(redactor.redact(c.text), c.expected) << c.text;
}
