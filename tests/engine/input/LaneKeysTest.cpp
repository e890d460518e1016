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
        {"DF\tK", nullptr, "key 3 is not a letter, a digit, a punctuation mark, the space bar or an arrow"},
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

TEST(LaneKeys, ArrowsAreWrittenByNameAndAnOldStoredValueReadsAsBefore) {
    using engine::LaneKeys;
    struct Case {
        const char* written;
        std::string keys;  // as held; empty: an error containing `error`
        const char* rewritten;
        const char* error;
    };
    const std::string arrows{LaneKeys::LEFT, LaneKeys::DOWN, LaneKeys::UP, LaneKeys::RIGHT};
    const Case cases[] = {
        {"DFJK", "DFJK", "DFJK", nullptr},
        {"{Left}{Down}{Up}{Right}", arrows, "{Left}{Down}{Up}{Right}", nullptr},
        {"{left}{DOWN}{up}{Right}", arrows, "{Left}{Down}{Up}{Right}", nullptr},
        {"df{Up}k", std::string("DF") + LaneKeys::UP + "K", "DF{Up}K", nullptr},
        {"{UP}", "{UP}", "{UP}", nullptr},  // four characters: four keys, as a value stored before arrows read
        {"{{Up}JK", std::string("{") + LaneKeys::UP + "JK", "{{Up}JK", nullptr},
        {"{Up}{Up}JK", "", nullptr, "\u2191 is given for two lanes"},
        {"{Up}JK", "", nullptr, "4 in all"},
        {"{Upp}JK", "", nullptr, "4 in all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const auto parsed = LaneKeys::parse(c.written, 4);
        if (c.error) {
            ASSERT_FALSE(parsed.ok());
            EXPECT_NE(parsed.error().message.find(c.error), std::string::npos) << parsed.error().message;
            continue;
        }
        ASSERT_TRUE(parsed.ok()) << parsed.error().message;
        EXPECT_EQ(parsed->keys(), c.keys);
        EXPECT_EQ(parsed->text(), c.rewritten);
        EXPECT_EQ(LaneKeys::parse(parsed->text(), 4)->keys(), c.keys) << "what is written reads back the same";
    }
    const auto keys = LaneKeys::parse("{Left}{Down}{Up}{Right}", 4).value();
    EXPECT_EQ(keys.laneOf(LaneKeys::UP), 2);
    EXPECT_EQ(keys.laneOf('U'), -1);
    EXPECT_EQ(LaneKeys::name(LaneKeys::LEFT), "\u2190");
    EXPECT_EQ(LaneKeys::name(LaneKeys::RIGHT), "\u2192");
    EXPECT_TRUE(LaneKeys::bindable(LaneKeys::DOWN));
    EXPECT_FALSE(LaneKeys::bindable('\t'));
}
