/*
 * Checks the colour themes that boardThemes() returns: distinct theme names, channels from 0 to 1,
 * and exactly the colours named in BoardColor::ALL.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/scenes/BoardThemes.h"

using namespace quartet;

TEST(ThemeBoard, EveryThemeHoldsEveryBoardColourOnceWithValidChannels) {
    const std::vector<ColorThemeData> themes = boardThemes();
    ASSERT_GE(themes.size(), 4u);
    std::set<std::string> names;
    for (const ColorThemeData& theme : themes) {
        SCOPED_TRACE(theme.name);
        EXPECT_TRUE(names.insert(theme.name).second) << "theme names differ";
        // A multiset keeps duplicates, so a colour listed twice counts as 2 and fails. With each
        // key counted once, equal sizes then leave no room for an unknown name.
        std::multiset<std::string> held;
        for (const ColorData& entry : theme.colorData) {
            held.insert(entry.colorName);
            for (const float channel : {entry.color.r, entry.color.g, entry.color.b, entry.color.a}) {
                EXPECT_GE(channel, 0.0f);
                EXPECT_LE(channel, 1.0f);
            }
        }
        for (const char* key : BoardColor::ALL) EXPECT_EQ(held.count(key), 1u) << key;
        EXPECT_EQ(held.size(), BoardColor::ALL.size()) << "no colour outside the board's names";
    }
}
