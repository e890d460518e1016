/*
 * Checks how a list of allowed origins turns into the origin an answer may name. parse either
 * accepts the whole list or fails with a message; the policy it gives then answers allowFor for
 * one request's origin and variesByOrigin for the list as a whole. Both tests are tables run in a
 * loop, with SCOPED_TRACE naming the row that fails.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/songdb/OriginPolicy.h"

using namespace quartet::songdb;

namespace {

TEST(OriginPolicy, AnyPageReadsUnderStarAndOnlyListedOriginsUnderAList) {
    struct Case {
        const char* name;
        std::vector<std::string> origins;
        std::string requestOrigin;
        // No value means that the origin is not allowed.
        std::optional<std::string> allowed;
    };
    const Case cases[] = {
        {"StarAllowsAnyPage", {"*"}, "http://192.168.1.20:8000", "*"},
        {"StarAllowsARequestWithoutOrigin", {"*"}, "", "*"},
        {"StarAmongOriginsAllowsAnyPage", {"http://a.test", "*"}, "http://b.test", "*"},
        {"ListedOriginIsEchoed", {"http://a.test", "https://b.test:8443"}, "https://b.test:8443", "https://b.test:8443"},
        {"ListedOriginInCapitalsMatchesAsBrowsersSendIt", {"HTTP://Phone.Test:8000"}, "http://phone.test:8000", "http://phone.test:8000"},
        {"OtherPortIsAnotherOrigin", {"http://a.test:8000"}, "http://a.test:8001", std::nullopt},
        {"OtherSchemeIsAnotherOrigin", {"http://a.test"}, "https://a.test", std::nullopt},
        {"NoOriginUnderAList", {"http://a.test"}, "", std::nullopt},
        {"OpaqueOriginUnderAList", {"http://a.test"}, "null", std::nullopt},
        {"EmptyListAllowsNoOtherOrigin", {}, "http://a.test", std::nullopt},
        {"BracketedAddress", {"http://[::1]:8080"}, "http://[::1]:8080", "http://[::1]:8080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto policy = OriginPolicy::parse(c.origins);
        ASSERT_TRUE(policy.ok()) << policy.error().message;
        EXPECT_EQ(policy->allowFor(c.requestOrigin), c.allowed);
        // A refusal counts as varying too: no value differs from "*", so the empty list and an
        // unlisted origin both expect true here.
        EXPECT_EQ(policy->variesByOrigin(), c.allowed != "*") << "a cache keys an answer by origin exactly when it depends on it";
    }
}

TEST(OriginPolicy, RefusesWhatIsNotAnOriginAndSaysHowOneIsWritten) {
    for (const char* notAnOrigin : {"http://a.test/", "http://a.test/index.html", "a.test", "a.test:8000", "ftp://a.test", "http://",
                                    "http://a.test:", "http://a.test:0", "http://a.test:65536", "http://a.test:80x", "http://a test",
                                    "http://user@a.test", "http://a.test?x", "http://[::1", "*.a.test", ""}) {
        SCOPED_TRACE(notAnOrigin);
        // A good origin goes first, so one bad entry must sink the whole list and the message must
        // quote the bad one.
        const auto policy = OriginPolicy::parse({"http://fine.test", notAnOrigin});
        ASSERT_FALSE(policy.ok());
        // Position 0 means the message starts with the quoted entry, which lets a caller put the
        // name of its option in front.
        EXPECT_EQ(policy.error().message.find(std::string("'") + notAnOrigin + "' is not an origin: write scheme://host[:port]"), 0u)
            << policy.error().message;
    }
}

}  // namespace
