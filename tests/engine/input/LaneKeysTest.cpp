#include <gtest/gtest.h>

#include <string>

#include "engine/input/LaneKeys.h"

using namespace quartet;

TEST(LaneKeys, OneKeyPerLaneEachOnce) {
    struct Case {
        const char* keys;
        const char* parsed;  // nullptr: an error containing `error`
        const char* error;
    };
    const Case cases[] = {
        {"DFJK", "DFJK", nullptr},  {"dfjk", "DFJK", nullptr},     {"1290", "1290", nullptr},
        {"DFJ", nullptr, "4 in all"}, {"DFJKL", nullptr, "4 in all"}, {"DFJJ", nullptr, "J is given for two lanes"},
        {"DF;K", "DF;K", nullptr},  {"D K.", "D K.", nullptr},     {"D  K", nullptr, "Space is given for two lanes"},
        {"DF\tK", nullptr, "key 3 is not a letter, a digit, a punctuation mark or the space bar"},
        {"DF\xe9K", nullptr, "key 3 is not"}, {"", nullptr, "one key per lane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto parsed = engine::LaneKeys::parse(c.keys, 4);
        if (c.parsed) {
            ASSERT_TRUE(parsed.ok());
            EXPECT_EQ(parsed->keys(), c.parsed);
        } else {
            ASSERT_FALSE(parsed.ok());
            EXPECT_NE(parsed.error().message.find(c.error), std::string::npos) << parsed.error().message;
            EXPECT_NE(parsed.error().message.find(std::string("\"") + c.keys + "\""), std::string::npos) << "names what was given";
        }
    }
    const auto keys = engine::LaneKeys::parse("DFJK", 4).value();
    EXPECT_EQ(keys.laneOf('j'), 2);
    EXPECT_EQ(keys.laneOf('x'), -1);
    EXPECT_EQ(engine::LaneKeys::name(' '), "Space");
    EXPECT_EQ(engine::LaneKeys::name(';'), ";");
    EXPECT_EQ(engine::LaneKeys::name('k'), "K");
}
