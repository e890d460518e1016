// The song list over many songs: rows only for what is in view, each bound to the song its place
// shows, and every press acting on the song the row shows at that moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/GameSim.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/StoredSongList.h"
#include "game/menu/UnlockConfirmation.h"
#include "game/scenes/MenuRowLayout.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/UnlockPanelLayout.h"
#include "support/GameWorld.h"

using namespace quartet;
using engine::GameObject;
using quartet::testing::GameLaunch;
using quartet::testing::song;
using quartet::testing::testChart;

namespace {

constexpr int SONGS = 10000;

// Songs named by their listing index; every third one free, the others at 10 gems. The free ones
// are stored as unlocked already, as after an earlier start, so the start stores nothing.
struct LongSongList : quartet::testing::GameWorld {
    // Fills the catalogue and the settings before the game is launched, since a test calls open()
    // only after this has run. The listing order is the ids joined by commas, "0,1,2,...", so a
    // song's index, its id and its place in the full list are the same number.
    void SetUp() override {
        Jsondata doc;
        std::string order;
        std::vector<std::string> free;
        for (int i = 0; i < SONGS; ++i) {
            const std::string id = std::to_string(i);
            // The price follows the index: songs 0, 3 and 6 cost 0, while 1, 2, 4 and 5 cost 10.
            // The row checks below work out the expected lock from the same rule.
            doc.data.push_back(song(id, "Song " + id, testChart("Song " + id, 1, i % 3 == 0 ? 0 : 10, "Easy", 2)));
            order += (i ? "," : "") + id;
            if (i % 3 == 0) free.push_back("Song " + id);
        }
        doc.variable.SongsOrder = order;
        catalogue = doc.Write();
        // This engine is here to lend its log to the settings store. Both end with SetUp, before
        // the game under test is started.
        engine::Engine engine;
        engine::SettingsStore store = engine::SettingsStore::open(folder / "settings.db", engine.log());
        StoredSongList::unlocked().write(store, free);
    }
    GameLaunch& open() {
        GameLaunch& g = start();
        g.waitForHome();
        return g;
    }
    engine::VerticalLayoutGroup& rows(GameLaunch& g) { return *g.ui().listingContentTrans->getComponent<engine::VerticalLayoutGroup>(); }
    // The scroll component sits on the parent of the list's content, the same object whose
    // rectangle serves as the viewport in mostRowObjects.
    engine::ScrollRect& list(GameLaunch& g) {
        return *g.ui().listingContentTrans->transform().parent()->gameObject().getComponent<engine::ScrollRect>();
    }
    static std::string textOf(GameObject* row, const LayoutElement& element) {
        return engine::descendant(row, element.path)->getComponent<engine::Text>()->text;
    }
    static bool partShown(GameObject* row, const LayoutElement& element) { return engine::shown(engine::descendant(row, element.path)); }
    // The most rows the list can hold at once: the viewport's rows and a part at each edge, and the extra ones beyond.
    static int mostRowObjects(GameLaunch& g, engine::VerticalLayoutGroup& layout) {
        const auto* viewport = g.ui().listingContentTrans->transform().parent()->gameObject().getComponent<engine::RectTransform>();
        const float pitch = layout.rowHeight + layout.spacing;
        // The extents are half sizes, hence the factor 2. For a viewport 1000 high, a pitch of 200
        // and one extra row at each end, the bound is 5 + 2 + 2 = 9. The cast drops a fraction of
        // a row, which the added 2 makes up for.
        return static_cast<int>(2 * viewport->rect().extents.y / pitch) + 2 + 2 * layout.extraRows;
    }
    // Every row shown is bound to the song its place in the list shows, with that song's look.
    void expectRowsShowTheirSongs(GameLaunch& g, const std::string& when) {
        SCOPED_TRACE(when);
        const std::vector<GameObject*> shown = g.rows();
        ASSERT_FALSE(shown.empty());
        for (std::size_t k = 0; k < shown.size(); ++k) {
            GameObject* row = shown[k];
            const int index = row->getComponent<GFWContentData>()->editorIndex;
            EXPECT_EQ(textOf(row, MenuRowLayout::NAME), "Song " + std::to_string(index));
            // The lookup has to lead back to the same object; a stale entry for a reused row would
            // return another one or none.
            EXPECT_EQ(g.ui().rowOf(index), row);
            if (k > 0) {
                EXPECT_EQ(g.ui().listPosition(index), g.ui().listPosition(shown[k - 1]->getComponent<GFWContentData>()->editorIndex) + 1)
                    << "rows follow one another in the list's order";
            }
            const bool unlocked = index % 3 == 0;
            EXPECT_EQ(partShown(row, MenuRowLayout::LOCK), !unlocked) << "song " << index;
            EXPECT_EQ(partShown(row, MenuRowLayout::GEM_UNLOCK), !unlocked) << "song " << index;
            EXPECT_EQ(partShown(row, MenuRowLayout::FAVOURITE), unlocked) << "song " << index;
        }
    }
};

}  // namespace

TEST_F(LongSongList, TenThousandSongsListWithRowsOnlyForWhatIsInViewAndScrollBothWaysFast) {
    GameLaunch& g = open();
    engine::VerticalLayoutGroup& layout = rows(g);
    ASSERT_EQ(layout.dataCount(), SONGS);
    EXPECT_EQ(GFWDataManager::instance->songName.size(), static_cast<std::size_t>(SONGS));
    // The bound depends on the viewport and the row height, not on the scroll position, so one
    // value serves for the whole test.
    const int most = mostRowObjects(g, layout);
    EXPECT_LE(layout.rowObjectCount(), most);
    EXPECT_LT(g.engine.objectCount(), 2000u) << "the menu's objects do not grow with the songs";
    expectRowsShowTheirSongs(g, "at the top");

    struct Step {
        const char* name;
        float position;
    };
    // Position 0 is the top and 1 the end. The jumps go both ways and skip thousands of rows, so
    // rows must be bound anew at once and cannot rely on moving by one place.
    for (const Step s : {Step{"to the end at once", 1}, Step{"back to the top", 0}, Step{"to the middle", 0.5f},
                         Step{"near the end", 0.97f}, Step{"near the top", 0.02f}}) {
        list(g).setNormalizedPosition(s.position);
        // The rows are read after a frame has run, which gives the list its chance to bind them to
        // the new position.
        g.driver.step();
        expectRowsShowTheirSongs(g, s.name);
        EXPECT_LE(layout.rowObjectCount(), most) << s.name;
    }
    // The last jump stopped at 0.02 of the way, so the song at 10000 * 2 / 100 = 200 must have a
    // row.
    EXPECT_NE(g.ui().rowOf(SONGS * 2 / 100), nullptr);
    for (int turn = 0; turn < 30; ++turn) {  // the wheel, a notch a frame, down and back up
        g.driver.scroll(list(g).getComponent<engine::RectTransform>()->screenRect().center, turn < 15 ? -3.0f : 3.0f);
        g.driver.step();
    }
    expectRowsShowTheirSongs(g, "after the wheel");
    EXPECT_LE(layout.rowObjectCount(), most);
}

TEST_F(LongSongList, APressOnAReusedRowActsOnTheSongItShowsNow) {
    GameLaunch& g = open();
    // Keeps the row object, not the song. Song 1 is a priced one, so a purchase that went to the
    // row's first song would show up in its unlocked state.
    GameObject* first = g.ui().rowOf(1);
    ASSERT_NE(first, nullptr);
    list(g).setNormalizedPosition(0.5f);
    g.driver.step();
    ASSERT_NE(first->getComponent<GFWContentData>()->editorIndex, 1) << "the row that showed song 1 shows another now";
    // A priced song in the middle of the view, on a row that showed another song before.
    const std::vector<GameObject*> shown = g.rows();
    const std::size_t middle = shown.size() / 2;
    // A multiple of three is free, and the song after it never is: if the middle row shows 5001,
    // the row of 5002 is taken. Stepping to the next row needs at least three rows in view.
    GameObject* row = shown[middle]->getComponent<GFWContentData>()->editorIndex % 3 == 0 ? shown[middle + 1] : shown[middle];
    const int locked = row->getComponent<GFWContentData>()->editorIndex;
    ASSERT_NE(locked % 3, 0);

    const int gems = g.gems();
    g.tap(engine::descendant(row, MenuRowLayout::GEM_UNLOCK.path));
    ASSERT_TRUE(engine::shown(g.ui().unlockConfirmation->panel.get())) << "the purchase asks first";
    g.tap(engine::descendant(g.ui().unlockConfirmation->panel.get(), UnlockPanelLayout::CONFIRM.path));
    EXPECT_TRUE(g.ui().IsUnlockedSong("Song " + std::to_string(locked))) << "the shown song is bought";
    EXPECT_FALSE(g.ui().IsUnlockedSong("Song 1")) << "not the one the row showed first";
    EXPECT_EQ(g.gems(), gems - 10);
    // The same row object is read again, so the purchase must change its look in place.
    EXPECT_FALSE(partShown(row, MenuRowLayout::LOCK));

    g.tap(engine::descendant(row, MenuRowLayout::FAVOURITE.path));
    EXPECT_TRUE(g.ui().IsFavSong("Song " + std::to_string(locked)));
    EXPECT_EQ(engine::descendant(row, MenuRowLayout::FAVOURITE.path)->getComponent<engine::Image>()->sprite->name,
              scenes::Pictures::HEART_FILLED);

    g.play(locked);
    EXPECT_EQ(g.ui().currIndex, locked);
    // The expected chart is built again with the arguments SetUp used; the price is 10 because the
    // chosen index is not a multiple of three.
    EXPECT_EQ(g.ui().jsonData, testChart("Song " + std::to_string(locked), 1, 10, "Easy", 2)) << "the board plays the shown song";
}

TEST_F(LongSongList, AVideoUnlockReachesTheSongPressedWhereverItsRowHasGone) {
    // Set before the launch, so that the video is ready without a delay by the time the row is
    // pressed.
    ads.loadDelaySeconds = 0;
    GameLaunch& g = open();
    // The manager is tested for null first, because the wait may begin before it exists.
    ASSERT_TRUE(g.runUntil([] { return GoogleAdMobController::AdmobManager && GoogleAdMobController::AdmobManager->canShowRewardad; }, 2));
    GameObject* row = g.ui().rowOf(2);
    ASSERT_NE(row, nullptr);
    g.tap(engine::descendant(row, MenuRowLayout::AD_UNLOCK.path));
    list(g).setNormalizedPosition(0.5f);  // while the video plays the row is taken for another song
    g.driver.step();
    // Proves that the row was really reused; without that the checks below would say nothing about
    // where the unlock goes.
    const int other = row->getComponent<GFWContentData>()->editorIndex;
    ASSERT_NE(other, 2);
    ASSERT_TRUE(g.runUntil([&] { return g.ui().IsUnlockedSong("Song 2"); }, ads.showSeconds + 1));
    EXPECT_EQ(partShown(row, MenuRowLayout::LOCK), other % 3 != 0) << "the row keeps the look of the song it shows now";
    // Fails only when a priced song was unlocked by mistake; a free one is unlocked from the start
    // and passes.
    EXPECT_FALSE(g.ui().IsUnlockedSong("Song " + std::to_string(other)) && other % 3 != 0);
    list(g).scrollToTop();
    g.driver.step();
    // The row is looked up again by its song, since the object pressed earlier need not be the one
    // that shows song 2 now.
    EXPECT_FALSE(partShown(g.ui().rowOf(2), MenuRowLayout::LOCK)) << "song 2's row, when it shows again, is unlocked";
}

TEST_F(LongSongList, TheSimTurnsTheListToASongFarDownAndPlaysIt) {
    GameLaunch& g = open();
    GameSimOptions options;
    // 7302 is 3 * 2434, so no purchase is needed before it plays. Its place is about 0.73 of the
    // way down, which is why the last check asks for more than 0.7.
    options.song = 7302;  // free, three quarters of the way down
    const GameSimRun run = GameSim::play(g.driver, options);
    // An empty value means the song was played; otherwise the text it holds is printed with the
    // failure.
    EXPECT_EQ(run.unplayed, std::nullopt) << run.unplayed.value_or("");
    EXPECT_EQ(g.ui().currIndex, options.song);
    EXPECT_GT(list(g).normalizedPosition(), 0.7f) << "the list was scrolled there";
}
