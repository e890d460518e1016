/*
 * Checks how a theme manager picks, reports and times its colour themes. Each test makes a
 * ThemeScene first, because the helpers build objects in the current engine, then adds a manager
 * and runs a frame so that its start takes place. From there it calls the manager directly and
 * reads its public fields: the current index, the list of used indices and the timer. Where events
 * matter, a counter subscribes before that first frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/game/theme/ThemeTestScene.h"

using namespace quartet;
using quartet::engine::Color;
using quartet::testing::addManager;
using quartet::testing::subscribeCounter;
using quartet::testing::theme;
using quartet::testing::ThemeScene;

namespace {

constexpr double FRAME = 0.25;  // exact in binary

// Theme i holds "A" with red i / 8, so a colour tells which theme is current.
std::vector<ColorThemeData> numberedThemes(int count) {
    std::vector<ColorThemeData> themes;
    // Eighths are exact in a float, so the tests can compare colours with plain equality: theme 3
    // has red 0.375.
    for (int i = 0; i < count; ++i) themes.push_back(theme("T" + std::to_string(i), {{Color{i / 8.0f, 0, 0, 1}, "A"}}));
    return themes;
}

struct CycleCase {
    int themes;
    std::uint64_t seed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CycleCase.
void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.themes << " themes, seed " << c.seed; }

class ThemeManagerCycle : public ::testing::TestWithParam<CycleCase> {};

}  // namespace

TEST_P(ThemeManagerCycle, NoThemeTwiceWithinACycleAndEveryCallRaisesTheEvent) {
    const CycleCase param = GetParam();
    ThemeScene e;
    e.random().setSeed(param.seed);
    ThemeManager& manager = addManager(numberedThemes(param.themes));
    auto& counter = subscribeCounter(manager);
    e.runFrame(FRAME);
    ASSERT_EQ(manager.usedIndex, std::vector<int>{0}) << "the start theme counts as shown";

    // A model of the manager's list, kept beside it and compared after each call.
    std::vector<int> cycle{0};
    for (int call = 1; call <= 40; ++call) {
        manager.ChangeColor();
        // Clearing comes before the new pick is added. With three themes, calls 1 and 2 fill {0,
        // a, b} and call 3 leaves {c}, where c may equal b, as repeats are barred only within a
        // cycle. With one theme the list is cleared on every call and 0 comes up each time.
        if (std::ssize(cycle) >= param.themes) cycle.clear();
        const int picked = manager.colorThemeIndex;
        ASSERT_GE(picked, 0);
        ASSERT_LT(picked, param.themes);
        EXPECT_EQ(std::ranges::count(cycle, picked), 0) << "call " << call << " repeated a theme of its cycle";
        cycle.push_back(picked);
        EXPECT_EQ(manager.usedIndex, cycle);
        EXPECT_EQ(manager.randomizer, picked);
        EXPECT_EQ(manager.GetColor("A"), (Color{picked / 8.0f, 0, 0, 1}));
        // The counter was listening during the first frame, so an exact match also shows that the
        // start raises no event.
        EXPECT_EQ(counter.calls, call);
    }
}

INSTANTIATE_TEST_SUITE_P(ThemeCounts, ThemeManagerCycle,
                         ::testing::Values(CycleCase{1, 1}, CycleCase{2, 1}, CycleCase{3, 1}, CycleCase{3, 99}, CycleCase{5, 7}),
                         [](const ::testing::TestParamInfo<CycleCase>& testInfo) {
                             // Test names must be unique, and the seed tells the two cases with
                             // three themes apart.
                             return "Themes" + std::to_string(testInfo.param.themes) + "Seed" + std::to_string(testInfo.param.seed);
                         });

TEST(ThemeManager, RestartReturnsToTheFirstThemeAndItsDuplicatesShortenTheCycle) {
    ThemeScene e;
    ThemeManager& manager = addManager(numberedThemes(3));
    auto& counter = subscribeCounter(manager);
    e.runFrame(FRAME);

    // Restarting appends index 0 even though the start already recorded it, giving {0, 0}.
    manager.RestartColorChange();
    EXPECT_EQ(manager.colorThemeIndex, 0);
    EXPECT_EQ(manager.usedIndex, (std::vector<int>{0, 0}));
    EXPECT_EQ(counter.calls, 1);
    manager.ChangeColor();
    EXPECT_NE(manager.colorThemeIndex, 0);
    EXPECT_EQ(manager.usedIndex.size(), 3u);
    manager.ChangeColor();
    EXPECT_EQ(manager.usedIndex.size(), 1u) << "two zeros and one pick already end a cycle of three";

    while (manager.colorThemeIndex == 0) manager.ChangeColor();
    // At least one entry plus four zeros makes five or more, above the three themes. The next
    // change must still end the cycle, so a full list has to be recognised by "at least", not
    // "equal to", the theme count.
    for (int restart = 0; restart < 4; ++restart) manager.RestartColorChange();
    EXPECT_EQ(manager.colorThemeIndex, 0);
    EXPECT_EQ(manager.GetColor("A"), (Color{0, 0, 0, 1}));
    EXPECT_GT(manager.usedIndex.size(), manager.themeList.size()) << "restarts never empty the list";
    manager.ChangeColor();
    EXPECT_EQ(manager.usedIndex, std::vector<int>{manager.colorThemeIndex});
}

TEST(ThemeManager, TimerCountsScaledTimeAndEachChangeRestartsIt) {
    ThemeScene e;
    ThemeManager& manager = addManager(numberedThemes(2));
    e.runFrame(FRAME);
    // Two frames of 0.25 give 0.5, so the frame in which the manager starts counts too.
    e.runFrame(FRAME);
    EXPECT_FLOAT_EQ(manager.ThemeTimer(), 0.5f);

    manager.ChangeColor();  // nobody subscribed: the switch happens all the same
    // With two themes and 0 used, only 1 is left, so the result doesn't depend on the seed.
    EXPECT_EQ(manager.colorThemeIndex, 1);
    EXPECT_FLOAT_EQ(manager.ThemeTimer(), 0);
    e.time().setTimeScale(0);
    for (int i = 0; i < 3; ++i) e.runFrame(FRAME);
    EXPECT_FLOAT_EQ(manager.ThemeTimer(), 0) << "a pause stops the timer";
    e.time().setTimeScale(1);
    e.runFrame(FRAME);
    EXPECT_FLOAT_EQ(manager.ThemeTimer(), 0.25f);
    manager.RestartColorChange();
    EXPECT_FLOAT_EQ(manager.ThemeTimer(), 0);
}

TEST(ThemeManager, GetColorTakesTheFirstExactMatchOfTheCurrentThemeElseOpaqueBlack) {
    ThemeScene e;
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 0.5f};
    // "Tile" appears twice in the first theme and again in the second: red shows that the first
    // entry wins and that other themes aren't searched.
    ThemeManager& manager =
        addManager({theme("First", {{red, "Tile"}, {green, "Tile"}, {blue, "Glow"}}), theme("Second", {{Color::WHITE, "Tile"}})});
    e.runFrame(FRAME);
    const struct {
        const char* key;
        Color expected;
    } cases[] = {{"Tile", red}, {"Glow", blue}, {"", Color::BLACK}, {"tile", Color::BLACK}, {"Missing", Color::BLACK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(manager.GetColor(c.key), c.expected);
    }
}

TEST(ThemeManager, GetPreviousColorReadsTheThemeBeforeInListOrderWrappingToTheLast) {
    ThemeScene e;
    ThemeManager& manager = addManager(numberedThemes(3));
    e.runFrame(FRAME);
    const struct {
        int current;
        int previous;
    } cases[] = {{0, 2}, {1, 0}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        // Setting the index directly leaves the used list alone, so the expected results follow
        // from list position and not from what was shown before.
        manager.colorThemeIndex = c.current;
        EXPECT_EQ(manager.GetPreviousColor("A"), (Color{c.previous / 8.0f, 0, 0, 1}));
        EXPECT_EQ(manager.GetPreviousColor("B"), Color::BLACK);
    }
}

TEST(ThemeManager, WithoutThemesEveryColourIsBlackAndChangesDoNothing) {
    ThemeScene e;
    // Capture starts before the manager exists, so the count at the end covers its whole life.
    e.log().startCapture();
    e.log().setSink({});
    ThemeManager& manager = addManager({});
    auto& counter = subscribeCounter(manager);
    EXPECT_EQ(manager.GetColor("A"), Color::BLACK);
    e.runFrame(FRAME);
    EXPECT_TRUE(e.log().contains("no colour themes are set"));

    manager.ChangeColor();
    manager.RestartColorChange();
    e.runFrame(FRAME);
    EXPECT_EQ(manager.colorThemeIndex, 0);
    EXPECT_TRUE(manager.usedIndex.empty()) << "no index that names no theme";
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(manager.GetColor("A"), Color::BLACK);
    // An empty list has no last theme to wrap to, so this lookup must give black too.
    EXPECT_EQ(manager.GetPreviousColor("A"), Color::BLACK);
    EXPECT_EQ(e.log().captured().size(), 1u) << "logged once";
}

TEST(ThemeManager, AStartIndexOutsideTheListFallsBackToTheFirstTheme) {
    // The nearest invalid values on either side of the valid range 0 to 2.
    for (const int start : {3, -1}) {
        SCOPED_TRACE(start);
        ThemeScene e;
        e.log().startCapture();
        e.log().setSink({});
        ThemeManager& manager = addManager(numberedThemes(3), start);
        EXPECT_EQ(manager.GetColor("A"), Color::BLACK) << "before start: no theme at that index, and no crash";
        // For start 3 the position before would be 2, a real theme, yet black is expected: the
        // current index itself must be valid.
        EXPECT_EQ(manager.GetPreviousColor("A"), Color::BLACK);
        e.runFrame(FRAME);
        EXPECT_EQ(manager.colorThemeIndex, 0);
        EXPECT_EQ(manager.usedIndex, std::vector<int>{0});
        EXPECT_EQ(manager.GetColor("A"), (Color{0, 0, 0, 1}));
        EXPECT_TRUE(e.log().contains("colour theme " + std::to_string(start) + " does not exist"));
    }
}

TEST(ThemeManager, InstanceIsSetAtCreationAndClearedWithItsComponent) {
    ThemeScene e;
    ThemeManager& manager = addManager(numberedThemes(1));
    // Checked before any frame has run, so the pointer can't depend on the manager's start.
    EXPECT_EQ(ThemeManager::instance, &manager);
    e.destroy(manager.gameObject());
    // The pointer is read only after a further frame, so the test doesn't require it to clear
    // within the destroy call.
    e.runFrame(FRAME);
    EXPECT_EQ(ThemeManager::instance, nullptr);
}
