/*
 * Checks where Gems places its gems, both along a song's chart and in the random layout. Board
 * builds a small scene in which parts can be left out, Create takes gems from the pool, and the
 * tests read them back as the pool's active children. Chart entries lie at times equal to their
 * index, so entriesUnder can turn a gem's height back into the entry it belongs to. currentIndex
 * carries over from one layout to the next, so a fresh layout needs it set to 0 first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "game/board/Gems.h"
#include "game/board/ObjectPool.h"
#include "game/board/SingleTileGenerator.h"

using namespace quartet;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float PROTOTYPE_Z = 0.5f;  // the prototype's own z; copies are built at COPY_Z
constexpr float COPY_Z = 0.25f;

// Entry i lies at time i, in lane i % 4, so a gem's y names the entry it stands above.
SongData chartOf(int entries) {
    SongData chart;
    for (int i = 0; i < entries; ++i) chart.tileData.push_back({static_cast<float>(i), i % LANE_COUNT, 1});
    return chart;
}

// Says which parts of the scene are built; a test clears one flag to see how Gems copes without
// that part.
struct Parts {
    bool generator = true;
    bool pool = true;
    bool prototype = true;
};

// A board scene with the gem prototype, the pool, a generator holding a parsed chart, and Gems.
struct Board {
    engine::Engine e;
    headless::HeadlessDriver driver{e};
    GameObject* gemPrototype = nullptr;
    ObjectPool* pool = nullptr;
    Gems* gems = nullptr;

    Board(SongData chart, int gemsToEarn, Parts parts = {}) {
        e.log().setSink({});
        e.log().startCapture();
        // The builder captures the constructor's parameters by reference. The scene must therefore
        // be loaded inside the constructor and not again later, when chart and parts no longer
        // exist.
        e.scenes().registerScene("Game", [&](engine::Scene& scene) {
            engine::Engine& en = engine::Engine::current();
            gemPrototype = &scene.makePrototype("Gem", [](GameObject& o) {
                o.setTag("gem");
                o.transform().setLocalPosition({0, 0, COPY_Z});
            });
            // Prototype and copies get different z values, so a gem's z shows its source: 0 is set
            // by the chart layout, 0.5 comes from the prototype in the random one.
            gemPrototype->transform().setLocalPosition({0, 0, PROTOTYPE_Z});
            if (parts.pool) pool = &en.createObject("Pool").addComponent<ObjectPool>();
            if (parts.generator) {
                auto& generator = en.createObject("Generator").addComponent<SingleTileGenerator>();
                generator.songData = chart;
                generator.gemsToEarn = gemsToEarn;
            }
            gems = &en.createObject("Gems").addComponent<Gems>();
            if (parts.prototype) gems->gem = engine::ObjectRef(gemPrototype);
        });
        driver.loadScene("Game");
    }

    // The placed gems, in the order the pool handed them out.
    std::vector<GameObject*> placed() const {
        std::vector<GameObject*> out;
        if (!pool) return out;
        // Gems that were handed out are children of the pool; an inactive child is not in use and
        // is left out.
        for (engine::Transform* child : pool->transform().children())
            if (child->gameObject().activeSelf()) out.push_back(&child->gameObject());
        return out;
    }

    // Deactivating the gems takes them out of placed(), so the next layout can be checked on its
    // own.
    void hideAll() const {
        for (GameObject* g : placed()) g->setActive(false);
    }

    long logLines(const std::string& text) {
        const auto lines = e.log().captured();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

// The chart entry each placed gem stands above, after checking its lane x, height and z.
std::vector<int> entriesUnder(const Board& board) {
    std::vector<int> entries;
    for (GameObject* g : board.placed()) {
        const Vec3 p = g->transform().position();
        // A gem sits 1.2 above its entry: a height of 21.2 gives entry 20. The next check makes
        // sure the rounding hid no real offset.
        const int entry = static_cast<int>(std::lround(p.y - 1.2f));
        EXPECT_NEAR(p.y, static_cast<float>(entry) + 1.2f, 1e-4);
        EXPECT_FLOAT_EQ(p.x, board.gems->xValues[static_cast<std::size_t>(entry % LANE_COUNT)]);
        EXPECT_FLOAT_EQ(p.z, 0);
        EXPECT_EQ(g->tag(), "gem");
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

TEST(Gems, CreateSpreadsTheRewardAlongTheChart) {
    struct Case {
        int entries, gems;
        std::vector<int> expected;
    };
    // The step is entries divided by gems in whole numbers: 100 / 5 = 20, and 10 / 4 = 2, which
    // leaves the last entry, 9, without a gem. With 3 / 5 = 0 the index never leaves entry 0.
    const Case cases[] = {
        {100, 5, {20, 40, 60, 80, 99}},  // the last one clamped to the last entry
        {10, 4, {2, 4, 6, 8}},
        {3, 5, {0, 0, 0, 0, 0}},         // more gems than entries: step 0
        {10, 0, {}},                     // no reward, and no division by zero
        {0, 3, {}},                      // an empty chart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.entries << " entries, " << c.gems << " gems");
        Board board(chartOf(c.entries), c.gems);
        ASSERT_EQ(Gems::instance, board.gems);
        board.gems->Create();
        EXPECT_EQ(entriesUnder(board), c.expected);
        EXPECT_EQ(board.gems->currentIndex, c.expected.empty() ? 0 : c.expected.back());
    }
}

TEST(Gems, AfterCurrentIndexIsResetANewLayoutStartsOver) {
    Board board(chartOf(10), 4);
    board.gems->Create();
    board.hideAll();
    board.gems->Create();
    // The first layout left currentIndex at 8. Adding the step of 2 gives 10, which is clamped to
    // 9, and the same happens for every later gem.
    EXPECT_EQ(entriesUnder(board), (std::vector<int>{9, 9, 9, 9})) << "without the reset the layout runs on past the end";
    board.hideAll();
    board.gems->currentIndex = 0;
    board.gems->Create();
    EXPECT_EQ(entriesUnder(board), (std::vector<int>{2, 4, 6, 8}));
}

TEST(Gems, EntriesOutsideTheLanesGetNoGem) {
    SongData chart = chartOf(8);
    // Eight entries and four gems give a step of 2, so entries 2, 4, 6 and 7 are visited, the last
    // clamped from 8. Columns 7 and -1 are outside the lanes, which leaves gems at 4 and 7.
    chart.tileData[2] = {2, 7, 0};   // entries without a tile may name any column
    chart.tileData[6] = {6, -1, 0};
    chart.tileData[4].tileCount = 0;  // a column inside the lanes still gets its gem
    Board board(chart, 4);
    board.gems->Create();
    EXPECT_EQ(entriesUnder(board), (std::vector<int>{4, 7}));
    EXPECT_EQ(board.gems->currentIndex, 7) << "a skipped gem still steps along the chart";
}

TEST(Gems, RandomLayoutClimbsByTheStepLessZeroOrOne) {
    Board board(chartOf(0), 0);
    std::set<float> climbs;
    std::set<float> lanes;
    // Twenty layouts of four gems give enough random draws for both climbs and all four lanes to
    // turn up.
    for (int layout = 0; layout < 20; ++layout) {
        board.gems->Create(4, 40);
        const auto gems = board.placed();
        ASSERT_EQ(gems.size(), 4u);
        // The step is 40 / 4 = 10 and the first gem stands exactly one step up; the random
        // shortening applies to later gems only.
        EXPECT_FLOAT_EQ(gems[0]->transform().position().y, 10);
        for (std::size_t i = 0; i < gems.size(); ++i) {
            const Vec3 p = gems[i]->transform().position();
            EXPECT_FLOAT_EQ(p.z, PROTOTYPE_Z);
            EXPECT_NE(std::find(board.gems->xValues.begin(), board.gems->xValues.end(), p.x), board.gems->xValues.end());
            lanes.insert(p.x);
            if (i > 0) climbs.insert(p.y - gems[i - 1]->transform().position().y);
        }
        board.hideAll();
    }
    // Comparing floats exactly works here because the heights are whole numbers.
    EXPECT_EQ(climbs, (std::set<float>{9, 10}));
    EXPECT_EQ(lanes.size(), 4u) << "every lane is drawn";
}

TEST(Gems, MissingPartsOrNoGemsPlaceNothing) {
    struct Case {
        const char* name;
        Parts parts;
        const char* logged;
    };
    const Case cases[] = {
        {"no generator", {false, true, true}, "no tile generator"},
        {"no pool", {true, false, true}, "no object pool"},
        {"no gem prototype", {true, true, false}, "gem prototype is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(chartOf(10), 4, c.parts);
        board.gems->Create();
        EXPECT_TRUE(board.placed().empty());
        // Four gems are asked for, so a message per gem would give four lines.
        EXPECT_EQ(board.logLines(c.logged), 1) << "one line for the whole layout";
    }
    // This board has all its parts, so it is the gem count alone that leaves it empty.
    Board board(chartOf(10), 4);
    for (int toEarn : {0, -3}) {
        board.gems->Create(toEarn, 40);
        EXPECT_TRUE(board.placed().empty()) << toEarn << " gems";
    }
}

TEST(Gems, GeneratePosReturnsColumnAndTimeOfTheSteppedEntry) {
    SongData chart = chartOf(10);
    // Entry 5 would otherwise hold time 5 and column 1. The changed values show that the result is
    // read from the entry and not worked out from the index.
    chart.tileData[5] = {12.5f, 3, 1};
    Board board(chart, 2);
    // The step is 10 / 2 = 5, so the first call moves from 0 to entry 5. The x returned is the
    // bare column number, not the lane's position on the board.
    const engine::Vec2 pos = board.gems->GeneratePos();
    EXPECT_EQ(board.gems->currentIndex, 5);
    EXPECT_FLOAT_EQ(pos.x, 3);
    EXPECT_FLOAT_EQ(pos.y, 12.5f);
}
