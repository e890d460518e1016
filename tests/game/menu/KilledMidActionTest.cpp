// A player's action killed at every write, truncation or sync of the settings file in turn: the
// next start finds the saved game from before the action or from after it, never a mix.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Hierarchy.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/board/Home.h"
#include "game/scenes/MenuRowLayout.h"
#include "game/scenes/ReviewPanelLayout.h"
#include "support/CrashAtEveryStep.h"
#include "support/GameWorld.h"

using namespace quartet;
using quartet::testing::GameLaunch;
using quartet::testing::song;
using quartet::testing::testChart;
namespace fs = std::filesystem;

namespace {

constexpr int ALPHA = 0, BETA = 1, GAMMA = 2;

// Alpha and Gamma at the price given (free unless told), and Beta at 30 gems.
std::string threeSongs(int alphaAndGammaPrice = 0) {
    Jsondata doc;
    doc.data = {song("a", "Alpha", testChart("Alpha", 10, alphaAndGammaPrice, "Easy", 6)),
                song("b", "Beta", testChart("Beta", 20, 30, "Medium", 6)),
                song("g", "Gamma", testChart("Gamma", 30, alphaAndGammaPrice, "Easy", 6))};
    doc.variable.SongsOrder = "a,b,g";
    return doc.Write();
}

// What the next start of the game reads from the settings file.
struct SavedGame {
    int gems = 0;
    std::vector<std::string> unlocked;
    std::vector<std::string> favourites;
    std::optional<int> alphaStars;
    std::optional<int> songsCompleted;
    std::optional<int> alphaBestScore, alphaBestAccuracy, alphaBestCombo;

    bool operator==(const SavedGame&) const = default;
};

void PrintTo(const SavedGame& g, std::ostream* out) {
    *out << "gems " << g.gems << ", unlocked " << ::testing::PrintToString(g.unlocked) << ", favourites "
         << ::testing::PrintToString(g.favourites) << ", stars " << g.alphaStars.value_or(-1) << ", completed "
         << g.songsCompleted.value_or(-1) << ", bests " << g.alphaBestScore.value_or(-1) << " " << g.alphaBestAccuracy.value_or(-1) << " "
         << g.alphaBestCombo.value_or(-1);
}

std::optional<int> intAt(const engine::SettingsStore& store, const std::string& key) {
    return store.hasKey(key) ? std::optional<int>(store.getInt(key)) : std::nullopt;
}

// A stored list as a count key plus one key per position; a torn one (an entry missing or empty) fails the test.
std::vector<std::string> wholeList(const engine::SettingsStore& store, const std::string& countKey, const std::string& prefix) {
    std::vector<std::string> names;
    const int count = store.getInt(countKey, 0);
    for (int i = 0; i < count; ++i) {
        const std::string key = prefix + std::to_string(i);
        EXPECT_FALSE(store.getString(key).empty()) << "a torn list: " << key << " of " << count << " is missing or empty";
        names.push_back(store.getString(key));
    }
    return names;
}

SavedGame readSavedGame(const fs::path& folder) {
    engine::Log log;
    log.setSink({});
    log.startCapture();
    auto store = engine::SettingsStore::open(folder / "settings.db", log);
    EXPECT_EQ(log.captured(), std::vector<std::string>()) << "the file opens as it is";
    EXPECT_TRUE(store.integrityOk());
    return {store.getInt("Gems", -1),
            wholeList(store, "TotalUnlockCount", "UnlockedSong"),
            wholeList(store, "TotalFavCount", "FavSong"),
            intAt(store, "Star CountAlpha"),
            intAt(store, "SongsCompleted"),
            intAt(store, "Best ScoreAlpha"),
            intAt(store, "Best AccuracyAlpha"),
            intAt(store, "Best ComboAlpha")};
}

struct KilledMidAction : quartet::testing::GameWorld {
    using Act = std::function<bool(GameLaunch&, const std::function<void()>& arm)>;

    KilledMidAction() { catalogue = threeSongs(); }

    // The saved game the action starts from: a first start, then the steps, then the program ends.
    SavedGame prepare(const std::function<void(GameLaunch&)>& steps = {}) {
        GameLaunch& g = start();
        g.waitForHome();
        if (steps) steps(g);
        launch.reset();
        return readSavedGame(folder);
    }

    // Runs the action in the game started over each copy: the program's next start, the list
    // shown, then act (which arms the crash right before the player's own step and says whether
    // the action went as it should). The number of steps the action took.
    long killAtEveryStep(const Act& act, const SavedGame& before, const SavedGame& after) {
        return walk(
            [&](GameLaunch& g, const std::function<void()>& arm) {
                if (!g.runUntil([&] { return engine::shown(g.ui().HomePanel); }, 2)) return 1;
                return act(g, arm) ? 0 : 2;
            },
            before, after);
    }

    // The same from the program's next start itself, before its first frame.
    long killAtEveryStepOfTheStart(const Act& act, const SavedGame& before, const SavedGame& after) {
        return walk([&](GameLaunch& g, const std::function<void()>& arm) { return act(g, arm) ? 0 : 2; }, before, after);
    }

    long walk(const std::function<int(GameLaunch&, const std::function<void()>&)>& run, const SavedGame& before, const SavedGame& after) {
        const long steps = quartet::testing::crashAtEveryStep(
            folder,
            [&](const fs::path& copy, const std::function<void()>& arm) {
                GameLaunch g(copy, ads, catalogue, platform, configure);
                return run(g, arm);
            },
            [&](const fs::path& copy, bool finished) {
                const SavedGame left = readSavedGame(copy);
                if (finished) EXPECT_EQ(left, after);
                else EXPECT_TRUE(left == before || left == after) << "the next start finds " << ::testing::PrintToString(left);
            });
        EXPECT_GT(steps, 0) << "the action writes";
        return steps;
    }

    static void tapFavourite(GameLaunch& g, int index) { g.tap(engine::descendant(g.row(index), MenuRowLayout::FAVOURITE.path)); }
};

TEST_F(KilledMidAction, APurchaseIsPaidAndUnlockedOrNeither) {
    const SavedGame before = prepare();
    SavedGame after = before;
    after.gems = before.gems - 30;
    after.unlocked.push_back("Beta");
    killAtEveryStep(
        [](GameLaunch& g, const std::function<void()>& arm) {
            arm();
            g.buyWithGems(BETA);
            return g.ui().IsUnlockedSong("Beta");
        },
        before, after);
}

// The songs a catalogue makes free are unlocked by the first list it builds, all in one commit.
TEST_F(KilledMidAction, TheSongsAListUnlocksAreStoredTogetherOrNotAtAll) {
    catalogue = threeSongs(30);
    const SavedGame before = prepare();
    ASSERT_TRUE(before.unlocked.empty());
    catalogue = threeSongs();
    SavedGame after = before;
    after.unlocked = {"Alpha", "Gamma"};
    killAtEveryStepOfTheStart(
        [](GameLaunch& g, const std::function<void()>& arm) {
            arm();
            g.driver.step();  // the first frame builds the list
            return g.ui().IsUnlockedSong("Alpha") && g.ui().IsUnlockedSong("Gamma");
        },
        before, after);
}

TEST_F(KilledMidAction, AFavouriteToggleLeavesTheOldListOrTheNew) {
    struct Case {
        const char* name;
        std::vector<int> marked;  // favourites before, in order
        int toggled;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"adding one", {ALPHA}, GAMMA, {"Alpha", "Gamma"}},
        {"removing the first of two", {ALPHA, GAMMA}, ALPHA, {"Gamma"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        const SavedGame before = prepare([&](GameLaunch& g) {
            for (int index : c.marked) tapFavourite(g, index);
        });
        ASSERT_EQ(before.favourites.size(), c.marked.size());
        SavedGame after = before;
        after.favourites = c.after;
        killAtEveryStep(
            [&](GameLaunch& g, const std::function<void()>& arm) {
                arm();
                tapFavourite(g, c.toggled);
                return g.ui().favSongList == c.after;
            },
            before, after);
    }
}

TEST_F(KilledMidAction, ARevivePaidWithGemsIsPaidOnceOrNot) {
    const SavedGame before = prepare();
    SavedGame after = before;
    after.gems = before.gems - 5;
    killAtEveryStep(
        [](GameLaunch& g, const std::function<void()>& arm) {
            g.play(ALPHA);
            g.startRun();
            if (!g.runUntil([&] { return engine::shown(g.ui().ReviewPanel); }, 20)) return false;
            arm();
            g.tap(engine::descendant(g.ui().ReviewPanel.get(), ReviewPanelLayout::REVIVE_WITH_GEMS.path));
            return !engine::shown(g.ui().ReviewPanel);
        },
        before, after);
}

TEST_F(KilledMidAction, ACompletionKeepsItsRewardItsStarsItsBestsAndTheCountTogether) {
    const SavedGame before = prepare();
    SavedGame after = before;
    after.gems = before.gems + 10;
    after.alphaStars = 3;
    after.songsCompleted = 1;
    after.alphaBestScore = 6 * 140;  // six perfect short tiles
    after.alphaBestAccuracy = 10000;
    after.alphaBestCombo = 6;
    killAtEveryStep(
        [](GameLaunch& g, const std::function<void()>& arm) {
            g.play(ALPHA);
            g.startRun();
            arm();
            AutoPlayer player(g.driver, std::nullopt);
            return g.driver.runUntil(
                [&] {
                    player.act();
                    return engine::shown(g.ui().songCompletedPanel);
                },
                60 * 60);
        },
        before, after);
}

TEST_F(KilledMidAction, AFailedRunKeepsItsStarsAndItsBestsTogether) {
    const SavedGame before = prepare();
    SavedGame after = before;
    after.alphaStars = 1;        // two of six tiles
    after.alphaBestScore = 280;  // two perfect short tiles
    after.alphaBestAccuracy = 6666;
    after.alphaBestCombo = 2;
    killAtEveryStep(
        [](GameLaunch& g, const std::function<void()>& arm) {
            g.play(ALPHA);
            g.startRun();
            AutoPlayer player(g.driver, 2);
            engine::GameObject* decline = engine::descendant(g.ui().ReviewPanel.get(), ReviewPanelLayout::DECLINE.path);
            const bool offered = g.driver.runUntil(
                [&] {
                    player.act();
                    return engine::shown(decline);
                },
                60 * 20);
            if (!offered) return false;
            arm();
            g.tap(decline);
            return engine::shown(g.ui().GameOverPanel);
        },
        before, after);
}

}  // namespace
