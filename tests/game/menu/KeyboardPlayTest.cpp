/*
 * Plays the game by keyboard alone as far as it can, on the desktop platform, and checks where the
 * focus goes and what Return, Space and the letter keys do. The fixture launches the whole game
 * with its own catalogue; a test sends a key, lets the frames run and reads the focus back as a
 * button's name or as the song of the row around that button. The tests go from the song list and
 * the buttons above it to the practice screen, the search field and the menu's panels, and then to
 * the revive, pause and result panels of a run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/board/GameButton.h"
#include "game/board/Missed.h"
#include "game/board/SingleTileGenerator.h"
#include "game/menu/CurrencyManager.h"
#include "game/board/ExitHandler.h"
#include "game/menu/GFWContentData.h"
#include "game/menu/MessagePanel.h"
#include "game/menu/PlayerSettings.h"
#include "game/menu/PracticeScreen.h"
#include "game/menu/SettingsScreen.h"
#include "game/layouts/MenuRowLayout.h"
#include "game/layouts/MessagePanelLayout.h"
#include "game/layouts/PracticePanelLayout.h"
#include "game/layouts/ResultPanelLayout.h"
#include "game/layouts/ReviewPanelLayout.h"
#include "game/layouts/SettingsPanelLayout.h"
#include "game/layouts/UnlockPanelLayout.h"
#include "support/GameWorld.h"

using namespace quartet;
using engine::GameObject;
using engine::Key;
using quartet::testing::song;
using quartet::testing::testChart;

namespace {

constexpr int FREE_SONGS = 12;
constexpr int LOCKED = FREE_SONGS;  // the listing index of the one song with a price, listed last

// Twelve free songs, more than the list shows at once, and a locked one at the end.
std::string keyboardCatalogue() {
    // Listing index i holds "Song i+1", so index 1 is "Song 2" in the tests below. The order
    // string comes out as "s0,s1,...,s11,l", which puts the locked song at index 12.
    Jsondata doc;
    doc.JsonVersion = "1.0";
    std::string order;
    for (int i = 0; i < FREE_SONGS; ++i) {
        const std::string name = "Song " + std::to_string(i + 1);
        doc.data.push_back(song("s" + std::to_string(i), name, testChart(name, 10, 0, "Easy", 6)));
        order += "s" + std::to_string(i) + ",";
    }
    doc.data.push_back(song("l", "Locked", testChart("Locked", 10, 30, "Hard", 6)));
    doc.variable.SongsOrder = order + "l";
    return doc.Write();
}

struct KeyboardPlay : quartet::testing::GameWorld {
    // Both are set before home() launches the game, which starts with this catalogue and platform.
    KeyboardPlay() {
        catalogue = keyboardCatalogue();
        platform = engine::Platform::Desktop;  // the back key is Escape, the board takes keys
    }
    quartet::testing::GameLaunch& g() { return *launch; }
    GFWUIManager& ui() { return g().ui(); }
    engine::KeyboardFocus& keyboard() { return engine::EventSystem::current()->keyboard(); }
    // Two frames pass after the key: it may open a panel in one, and the focus comes to that panel
    // only in the next.
    void key(Key k) {
        g().driver.pressKey(k);
        g().driver.run(2);
    }
    // Typed characters go in by another way than keys: F, P, the speed signs and the lane letters
    // arrive here, while arrows, Return, Space and Tab go through key().
    void character(char c) {
        g().engine.input().characterDown(c);
        g().driver.run(2);
    }
    std::string focusedName() {
        const engine::Button* b = keyboard().focused();
        return b ? b->gameObject().name() : "none";
    }
    // The row the focus is on, and the listing index of its song; -1 when no row has it.
    GameObject* focusedRow() {
        // Climbs from the focused button to the first parent that carries a song's data, because a
        // row holds several buttons. A button outside the list, such as a tab, reaches the root
        // and gives null.
        const engine::Button* b = keyboard().focused();
        for (engine::Transform* t = b ? &b->transform() : nullptr; t; t = t->parent())
            if (t->gameObject().getComponent<GFWContentData>()) return &t->gameObject();
        return nullptr;
    }
    int focusedIndex() {
        const GameObject* row = focusedRow();
        const auto* rowData = row ? row->getComponent<GFWContentData>() : nullptr;
        // This is the song's place in the full listing, not the row's place on the screen: "Song
        // 2" reads 1 even as the only row of the favourites tab.
        return rowData ? rowData->editorIndex : -1;
    }
    // The scroll area sits on the direct parent of the list's content.
    engine::ScrollRect& list() { return *ui().listingContentTrans->transform().parent()->gameObject().getComponent<engine::ScrollRect>(); }
    // The focused row lies wholly inside the list's viewport.
    bool focusInView() {
        const GameObject* row = focusedRow();
        if (!row) return false;
        const engine::Bounds r = row->getComponent<engine::RectTransform>()->screenRect();
        const engine::Bounds v = list().getComponent<engine::RectTransform>()->screenRect();
        // Compares only the vertical edges, with half a unit of slack for rounding while
        // scrolling.
        return r.min().y >= v.min().y - 0.5f && r.max().y <= v.max().y + 0.5f;
    }
    GameObject* homeButton(const std::string& name) {
        // Looks exactly two levels below the home panel, at the children of its children, and
        // takes the first with the name; null if there is none.
        for (engine::Transform* t : ui().HomePanel->transform().children())
            for (engine::Transform* c : t->children())
                if (c->gameObject().name() == name) return &c->gameObject();
        return nullptr;
    }
    GameObject* review(const LayoutElement& e) { return engine::descendant(ui().ReviewPanel.get(), e.path); }
    GameObject* result(const LayoutElement& e) { return engine::descendant(ui().GameOverPanel.get(), e.path); }
    void home() {
        start();
        g().waitForHome();
    }
};

}  // namespace

TEST_F(KeyboardPlay, TheListsFocusMovesRowByRowAndPageByPageScrollsIntoViewAndReturnPlays) {
    home();
    EXPECT_EQ(keyboard().focused(), nullptr) << "no focus before a key";
    key(Key::Down);
    EXPECT_EQ(focusedIndex(), 0) << "the first key starts at the top";
    EXPECT_EQ(focusedName(), MenuRowLayout::PLAY_AREA.name);
    EXPECT_EQ(keyboard().ring(), focusedRow()->getComponent<engine::RectTransform>()) << "the ring goes round the whole row";
    key(Key::Down);
    key(Key::Down);
    EXPECT_EQ(focusedIndex(), 2);
    key(Key::Up);
    EXPECT_EQ(focusedIndex(), 1);
    key(Key::End);
    EXPECT_EQ(focusedIndex(), LOCKED);
    EXPECT_TRUE(focusInView()) << "the last row scrolled into view";
    EXPECT_FLOAT_EQ(list().normalizedPosition(), 1) << "the list's end shows";
    key(Key::Down);
    EXPECT_EQ(focusedIndex(), LOCKED) << "the focus stops at the end";
    key(Key::Home);
    EXPECT_EQ(focusedIndex(), 0);
    EXPECT_FLOAT_EQ(list().normalizedPosition(), 0);
    // Starts from row 0, so the index reached is also the number of rows in a page. The second
    // PageDown must then land on twice that, or on the last row if that comes first.
    key(Key::PageDown);
    const int page = focusedIndex();
    EXPECT_GE(page, 3) << "a page is the rows the list shows";
    EXPECT_TRUE(focusInView());
    key(Key::PageDown);
    EXPECT_EQ(focusedIndex(), std::min(2 * page, LOCKED));
    EXPECT_TRUE(focusInView());
    key(Key::PageUp);
    EXPECT_EQ(focusedIndex(), page);
    EXPECT_TRUE(focusInView());

    key(Key::Enter);
    // Home here is the board's class, not the menu: its instance is null in the menu, and its
    // appearance is the sign that a song is being played.
    ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1)) << "Return plays the focused song";
    EXPECT_EQ(ui().currIndex, page);
}

TEST_F(KeyboardPlay, UpFromTheFirstRowReachesTheButtonsAboveTheListAndDownComesBack) {
    home();
    key(Key::Down);
    ASSERT_EQ(focusedIndex(), 0);
    key(Key::Up);
    EXPECT_EQ(focusedName(), "All Songs Tab") << "the nearest button above the row";
    key(Key::Right);
    EXPECT_EQ(focusedName(), "Favourites Tab");
    key(Key::Down);
    EXPECT_EQ(focusedName(), "Sort Order");
    key(Key::Down);
    EXPECT_EQ(focusedIndex(), 0) << "Down from the lowest button comes back to the first row";
    // The first Up goes from the first row to the tab, the second from the tab to the gear.
    key(Key::Up);
    key(Key::Up);
    EXPECT_EQ(focusedName(), "Settings") << "the header's gear, up from the tab";
    key(Key::Enter);
    EXPECT_TRUE(engine::shown(SettingsScreen::instance->panel)) << "Return opens the settings";
    key(Key::Enter);
    EXPECT_FALSE(engine::shown(SettingsScreen::instance->panel)) << "and on its default, closes them";
    g().driver.run(1);
    EXPECT_EQ(focusedName(), "Settings") << "the focus is where it was";
    // focusedIndex() is -1 while the focus is on a button outside the list. The loop therefore
    // does not depend on how many buttons lie between the gear and the first row, and the limit of
    // six ends it if the focus gets stuck.
    for (int i = 0; i < 6 && focusedIndex() < 0; ++i) key(Key::Down);
    EXPECT_EQ(focusedIndex(), 0);
    key(Key::Down);
    EXPECT_EQ(focusedIndex(), 1);
}

TEST_F(KeyboardPlay, SpacePreviewsFMakesAFavouriteAndTabSwitchesTabs) {
    home();
    key(Key::Down);
    key(Key::Down);
    ASSERT_EQ(focusedIndex(), 1);
    key(Key::Space);
    // Either result will do: a song with audio becomes the preview, and one without leaves a log
    // line that names the same index.
    EXPECT_TRUE(ui().previewIndex == 1 || g().logged("song 1 has no audio to preview")) << "the focused song's preview was asked for";
    character('F');
    EXPECT_TRUE(ui().IsFavSong("Song 2"));
    key(Key::Tab);
    EXPECT_TRUE(engine::shown(ui().rightHeader)) << "the favourites tab";
    EXPECT_EQ(g().listedSongs(), 1);
    EXPECT_EQ(focusedIndex(), 1) << "the focus starts on the tab's first row";
    // The F now acts on the row in the favourites tab, which takes the song off the list that the
    // tab itself shows.
    character('F');
    EXPECT_FALSE(ui().IsFavSong("Song 2"));
    key(Key::ShiftTab);
    EXPECT_TRUE(engine::shown(ui().leftHeader)) << "back to all songs";
    EXPECT_EQ(g().listedSongs(), FREE_SONGS + 1);
    EXPECT_EQ(focusedIndex(), 0);
}

TEST_F(KeyboardPlay, ReturnOnALockedRowAsksAndTheQuestionStartsOnCancel) {
    home();
    key(Key::End);
    ASSERT_EQ(focusedIndex(), LOCKED);
    EXPECT_EQ(focusedName(), MenuRowLayout::GEM_UNLOCK.name) << "a locked row's Return is its gem price";
    key(Key::Enter);
    ASSERT_TRUE(engine::shown(ui().unlockConfirmation->panel));
    EXPECT_EQ(focusedName(), UnlockPanelLayout::CANCEL.name) << "a second Return spends nothing";
    key(Key::Left);
    EXPECT_EQ(focusedName(), UnlockPanelLayout::CONFIRM.name);
    key(Key::Right);
    EXPECT_EQ(focusedName(), UnlockPanelLayout::CANCEL.name);
    key(Key::Left);
    key(Key::Enter);
    EXPECT_TRUE(ui().IsUnlockedSong("Locked"));
    // The game starts with 150 gems and the locked song costs 30.
    EXPECT_EQ(g().gems(), 120);
    EXPECT_FALSE(engine::shown(ui().unlockConfirmation->panel));
    EXPECT_EQ(focusedName(), MenuRowLayout::PLAY_AREA.name) << "the unlocked row's Return plays it";
}

TEST_F(KeyboardPlay, POpensTheFocusedRowsPracticeScreenWhoseKeysMoveTheStartAndTheSpeedAndReturnStarts) {
    home();
    key(Key::End);
    character('P');
    // The screen's instance exists while its panel is hidden, so the reference is good before P
    // has opened anything.
    PracticeScreen& screen = *PracticeScreen::instance;
    EXPECT_FALSE(engine::shown(screen.panel)) << "a locked song is not practised";
    key(Key::Home);
    key(Key::Down);
    ASSERT_EQ(focusedIndex(), 1);
    character('P');
    ASSERT_TRUE(engine::shown(screen.panel)) << "P opens the focused row's practice screen";
    EXPECT_EQ(focusedName(), PracticePanelLayout::START.name) << "the default";
    key(Key::Right);
    key(Key::Right);
    EXPECT_DOUBLE_EQ(screen.choice().startSeconds, 2 * PracticeScreen::KEY_STEP_SECONDS);
    EXPECT_EQ(focusedName(), PracticePanelLayout::START.name) << "Left and Right move the start point, not the focus";
    key(Key::Left);
    EXPECT_DOUBLE_EQ(screen.choice().startSeconds, PracticeScreen::KEY_STEP_SECONDS);
    key(Key::End);
    // The start point moves in steps, so End may stop up to one START_STEP_SECONDS away from the
    // last tile.
    EXPECT_NEAR(screen.choice().startSeconds, screen.endSeconds(), PracticeScreen::START_STEP_SECONDS) << "End: the last tile";
    key(Key::Right);
    EXPECT_LE(screen.choice().startSeconds, screen.endSeconds()) << "never past it";
    key(Key::Home);
    key(Key::Left);
    EXPECT_DOUBLE_EQ(screen.choice().startSeconds, 0) << "Home: the start, and never before it";
    // The key is pressed and not let go, which key() cannot do. At 60 frames a second each run
    // below is 18 frames: 0.3 s gives the single first step, and by 0.6 s the repeat has added
    // more than one.
    g().engine.input().keyDown(Key::Right);
    g().driver.run(static_cast<int>(0.3 * 60));
    EXPECT_DOUBLE_EQ(screen.choice().startSeconds, PracticeScreen::KEY_STEP_SECONDS) << "held briefly: one step";
    g().driver.run(static_cast<int>(0.3 * 60));
    const double held = screen.choice().startSeconds;
    EXPECT_GT(held, 2 * PracticeScreen::KEY_STEP_SECONDS) << "held longer, it repeats";
    g().engine.input().keyUp(Key::Right);
    g().driver.run(30);
    EXPECT_DOUBLE_EQ(screen.choice().startSeconds, held) << "and stops when let go";
    // Back to zero, so that the single Right before the run starts gives exactly one step in the
    // practice settings checked at the end.
    key(Key::Home);

    struct Step {
        char typed;
        int percent;
    };
    // The speed starts at 100 percent and moves by 5. The equals sign counts as plus, being the
    // same key without Shift on many layouts, and the last step shows that 100 is the upper limit.
    for (const Step step : {Step{'-', 95}, Step{'-', 90}, Step{'+', 95}, Step{'=', 100}, Step{'=', 100}}) {
        character(step.typed);
        EXPECT_EQ(screen.choice().speedPercent, step.percent) << "after " << step.typed;
    }
    key(Key::Up);
    EXPECT_EQ(focusedName(), PracticePanelLayout::SPEED_DOWN.name) << "Up and Down move the focus";
    key(Key::Enter);
    EXPECT_EQ(screen.choice().speedPercent, 95) << "Return presses the focused button";
    key(Key::Down);
    EXPECT_EQ(focusedName(), PracticePanelLayout::START.name);
    key(Key::Right);
    key(Key::Enter);
    ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1)) << "Return on Start plays the practice run";
    ASSERT_TRUE(ui().practice.has_value());
    EXPECT_DOUBLE_EQ(ui().practice->startSeconds, PracticeScreen::KEY_STEP_SECONDS);
    EXPECT_EQ(ui().practice->speedPercent, 95);
    EXPECT_EQ(ui().currIndex, 1);
}

TEST_F(KeyboardPlay, TheKeysOfThePracticeScreenMoveNothingBehindItAndEscapeClosesIt) {
    home();
    key(Key::Down);
    character('P');
    ASSERT_TRUE(engine::shown(PracticeScreen::instance->panel));
    // Had the list also taken these, the focus would be on row 3; the single Down after closing
    // shows that it stayed on row 0.
    for (int i = 0; i < 3; ++i) key(Key::Down);
    character('F');
    EXPECT_TRUE(engine::shown(PracticeScreen::instance->panel));
    EXPECT_FALSE(ui().IsFavSong("Song 1")) << "the row behind took no key";
    g().driver.pressBack();
    g().driver.run(2);
    EXPECT_FALSE(engine::shown(PracticeScreen::instance->panel));
    key(Key::Down);
    EXPECT_EQ(focusedIndex(), 1) << "the list's focus is where it was, and moves on";
    // choice() can still be read after the screen has closed, so a key that got through would show
    // as a moved start.
    key(Key::Right);
    EXPECT_DOUBLE_EQ(PracticeScreen::instance->choice().startSeconds, 0) << "a hidden practice screen takes no keys";
}

TEST_F(KeyboardPlay, WhileTheSearchHasTheKeyboardKeysGoToIt) {
    home();
    g().tap(g().engine.find("Search"));
    ASSERT_TRUE(g().engine.input().textInputActive());
    g().driver.typeText("Song 1");
    key(Key::Down);
    key(Key::Enter);
    EXPECT_EQ(keyboard().focused(), nullptr) << "the list took no key";
    EXPECT_FALSE(Home::instance) << "and played nothing";
    EXPECT_EQ(ui().songQuery.search, "Song 1");
    EXPECT_FALSE(g().engine.input().textInputActive()) << "Return closed the keyboard";
    // Song 1 has listing index 0, so the first row that matches the search reads 0 as it does in
    // the full list.
    key(Key::Down);
    EXPECT_EQ(focusedIndex(), 0) << "then the list has the keys again";
}

TEST_F(KeyboardPlay, EveryMenuPanelOpensOnItsDefaultButtonAndReturnPressesIt) {
    struct Case {
        const char* panel;
        std::function<void(KeyboardPlay&)> open;
        std::function<GameObject*(KeyboardPlay&)> shown;
        const char* focused;
        const char* right;  // the focus after Right, or nullptr to leave it
    };
    // The table is built before home() launches the game, so everything that touches the game sits
    // in a function called later. The order matters too: calibration leaves the settings open
    // beneath it, and the settings case that follows closes them.
    const Case cases[] = {
        {"exit",
         [](KeyboardPlay& t) {
             t.g().driver.pressBack();
             t.g().driver.run(2);
         },
         [](KeyboardPlay& t) { return t.g().engine.find("Exit Panel"); }, "Stay", nullptr},
        {"shop", [](KeyboardPlay& t) { t.g().tap(t.homeButton("Gem Counter")); }, [](KeyboardPlay& t) { return t.ui().ShopPanel.get(); },
         "Done", nullptr},
        {"info", [](KeyboardPlay& t) { t.g().tap(t.homeButton("Info")); }, [](KeyboardPlay& t) { return t.ui().InfoPanel.get(); }, "Close",
         nullptr},
        {"no video", [](KeyboardPlay& t) { t.ui().NoAdPanel->setActive(true); }, [](KeyboardPlay& t) { return t.ui().NoAdPanel.get(); },
         "OK", nullptr},
        // While it measures, its only button is its close button; the settings under it stay open.
        {"calibration",
         [](KeyboardPlay&) {
             SettingsScreen::instance->Open();
             SettingsScreen::instance->Calibrate();
         },
         [](KeyboardPlay&) { return SettingsScreen::instance->calibrationPanel.get(); }, "Close", nullptr},
        {"settings", [](KeyboardPlay&) { SettingsScreen::instance->Open(); },
         [](KeyboardPlay&) { return SettingsScreen::instance->panel.get(); }, SettingsPanelLayout::CLOSE.name, nullptr},
        {"message", [](KeyboardPlay&) { MessagePanel::instance->Show("The songs could not be brought in"); },
         [](KeyboardPlay&) { return MessagePanel::instance->panel.get(); }, MessagePanelLayout::RETRY.name, MessagePanelLayout::CLOSE.name},
    };
    home();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        c.open(*this);
        g().driver.run(1);
        ASSERT_TRUE(engine::shown(c.shown(*this)));
        EXPECT_EQ(focusedName(), c.focused) << "the default";
        // The message panel's default is Retry, so here Right moves to Close first and Return
        // presses that instead.
        if (c.right) {
            key(Key::Right);
            EXPECT_EQ(focusedName(), c.right);
        }
        key(Key::Enter);
        EXPECT_FALSE(engine::shown(c.shown(*this))) << "Return pressed the focused button, which closes it";
    }
}

TEST_F(KeyboardPlay, TheReviveThePauseAndTheResultByKeyboardAndTheResumeTileTakesSpace) {
    home();
    g().play(0);
    g().startRun();
    // Nobody plays the tiles, so the run fails by itself and the offer to revive appears.
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(ui().ReviewPanel); }, 20));
    g().driver.run(1);  // the focus comes to a panel in the frame after it shows
    EXPECT_EQ(focusedName(), ReviewPanelLayout::REVIVE_WITH_GEMS.name);
    key(Key::Down);
    key(Key::Down);
    EXPECT_EQ(focusedName(), ReviewPanelLayout::REVIVE_WITH_VIDEO.name);
    // One Up after two Downs is enough to be back on the gem button, as the payment shows: 150
    // gems less 5 leaves 145.
    key(Key::Up);
    key(Key::Enter);
    EXPECT_EQ(g().gems(), 145) << "Return paid the revive with gems";
    ASSERT_TRUE(engine::shown(GameButton::instance->resumeTile));
    key(Key::Space);
    EXPECT_FALSE(SingleTileGenerator::instance->gamePaused) << "Space pressed the resume tile";

    // The pause button stays hidden during the countdown after a revive, so the back key is
    // pressed only once it shows.
    ASSERT_TRUE(g().runUntil([] { return engine::shown(GameButton::instance->pauseBtn); }, 4)) << "after the immunity's countdown";
    g().driver.pressBack();
    g().driver.run(2);
    ASSERT_TRUE(engine::shown(GameButton::instance->pausePanel));
    EXPECT_EQ(focusedName(), "Resume");
    key(Key::Down);
    EXPECT_EQ(focusedName(), "Retry") << "the focus shows since Space";
    key(Key::Down);
    EXPECT_EQ(focusedName(), "Return");
    key(Key::Up);
    key(Key::Up);
    EXPECT_EQ(focusedName(), "Resume");
    key(Key::Enter);
    EXPECT_FALSE(engine::shown(GameButton::instance->pausePanel)) << "Return resumed";

    // Waits for the buttons and not for the panel, since they come last in its sequence and the
    // focus needs one of them to land on.
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(result(ResultPanelLayout::BUTTONS)); }, 40));
    g().driver.run(1);
    EXPECT_EQ(focusedName(), ResultPanelLayout::REPLAY.name);
    key(Key::Right);
    key(Key::Right);
    EXPECT_EQ(focusedName(), ResultPanelLayout::CLOSE.name);
    key(Key::Left);
    key(Key::Enter);
    ASSERT_TRUE(g().runUntil([] { return Home::instance != nullptr; }, 1)) << "Return retried";
    EXPECT_FALSE(ui().isReviewed) << "with its revive available again";
}

TEST_F(KeyboardPlay, ALaneKeyPressesTheResumeTile) {
    home();
    g().play(0);
    g().startRun();
    ASSERT_TRUE(g().runUntil([&] { return engine::shown(ui().ReviewPanel); }, 20));
    // Return on the default button pays for the revive with gems, which brings up the resume tile.
    key(Key::Enter);
    ASSERT_TRUE(engine::shown(GameButton::instance->resumeTile));
    character('J');
    EXPECT_FALSE(SingleTileGenerator::instance->gamePaused);
    EXPECT_TRUE(Missed::instance->immunityEnabled);
}
