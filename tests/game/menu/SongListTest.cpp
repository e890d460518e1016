/*
 * Runs the song list inside a launched game and reads back what the rows show and what the stored
 * settings hold. A test fills a catalogue document, serialises it and starts a launch from that
 * text; the rows are then found by listing index and their parts by layout path. Stored settings
 * outlive a launch, so several tests launch twice to see what is kept. A second fixture leaves the
 * launch out: it sets up a bare engine with just the components that WriteJson needs and checks
 * the local catalogue file it writes, above all how its version number rises.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "engine/core/Hierarchy.h"
#include "engine/storage/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/common/GFW_Variables.h"
#include "game/common/SongData.h"
#include "game/layouts/MenuRowLayout.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/PracticeScreen.h"
#include "game/menu/StoredSongList.h"
#include "game/scenes/Pictures.h"
#include "support/GameWorld.h"
#include "support/ScratchFolder.h"

using namespace quartet;
using engine::GameObject;
using quartet::testing::GameLaunch;
using quartet::testing::song;
using quartet::testing::testChart;

namespace {

// The document stays with the fixture for the whole test, so a second launch can reuse the same
// songs with another order or unlock list. Only its serialised text reaches the game, which means
// a change to doc has no effect until Write() is called again.
struct SongList : quartet::testing::GameWorld {
    Jsondata doc;
    // Both variables are overwritten on each call, so leaving out the second argument clears
    // SongsUnlocked instead of keeping the last value. The tests use the returned reference only
    // until their next launch.
    GameLaunch& launchWith(const std::string& order, const std::string& unlocked = "") {
        doc.variable.SongsOrder = order;
        doc.variable.SongsUnlocked = unlocked;
        catalogue = doc.Write();
        GameLaunch& g = start();
        g.waitForHome();
        return g;
    }
    // Reads the text components of the rows themselves, top to bottom, so a comparison covers what
    // the player sees and not just the manager's lists.
    std::vector<std::string> names() {
        std::vector<std::string> shown;
        for (GameObject* row : launch->rows())
            shown.push_back(engine::descendant(row, MenuRowLayout::NAME.path)->getComponent<engine::Text>()->text);
        return shown;
    }
};

// Traced for "b,a,b": b gives B and B2, a gives A, and the second b gives B and B2 again, five
// rows in all.
TEST_F(SongList, SongsOrderChoosesAndOrdersTheRows) {
    doc.data = {song("a", "A", testChart("A", 1, 10, "Easy", 2)), song("b", "B", testChart("B", 1, 10, "Easy", 2)),
                song("c", "C", testChart("C", 1, 10, "Easy", 2)), song("b", "B2", testChart("B2", 1, 10, "Easy", 2))};
    launchWith("b,a,b");
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "B2", "A", "B", "B2"}))
        << "a named identifier gives every record that has it, in catalogue order; c is not named";
    // The shared name list has one entry for each row, not for each record: the catalogue holds
    // four records, one of them unlisted, yet five names are expected.
    EXPECT_EQ(GFWDataManager::instance->songName.size(), 5u);
    EXPECT_TRUE(launch->logged("name  B2"));
}

// In testChart the second argument is the reward and the third the price in gems. A costs 0, while
// B and C cost 10, so B can only be open here because the catalogue names it.
TEST_F(SongList, UnlocksComeFromTheCatalogueFreeSongsAndTheStoredListAndStay) {
    doc.data = {song("a", "A", testChart("A", 1, 0, "Easy", 2)), song("b", "B", testChart("B", 1, 10, "Easy", 2)),
                song("c", "C", testChart("C", 1, 10, "Easy", 2))};
    GameLaunch& first = launchWith("a,b,c", "b");
    EXPECT_TRUE(first.ui().IsUnlockedSong("A")) << "price 0";
    EXPECT_TRUE(first.ui().IsUnlockedSong("B")) << "named in SongsUnlocked";
    EXPECT_FALSE(first.ui().IsUnlockedSong("C"));
    EXPECT_EQ(first.engine.settings().getInt("TotalUnlockCount"), 2);

    // SongsUnlocked is now empty and B still costs 10, so the list stored by the first launch is
    // the one source left that can open it.
    GameLaunch& second = launchWith("a,b,c", "");
    EXPECT_TRUE(second.ui().IsUnlockedSong("B")) << "the stored list keeps it after the catalogue drops it";
    EXPECT_FALSE(engine::shown(engine::descendant(second.row(1), MenuRowLayout::LOCK.path)));
    EXPECT_TRUE(engine::shown(engine::descendant(second.row(1), MenuRowLayout::FAVOURITE.path)))
        << "an unlocked row shows its favourite button";
}

// A row asks a set, not the stored list: after every change, and after a restart, the answers are
// what the stored lists say, a name stored twice included.
TEST_F(SongList, TheFavouriteAndUnlockedFlagsAgreeWithTheStoredListsThroughEveryChange) {
    doc.data = {song("a", "A", testChart("A", 1, 0, "Easy", 2)), song("b", "B", testChart("B", 1, 10, "Easy", 2)),
                song("c", "C", testChart("C", 1, 10, "Easy", 2))};
    // This launch serves only to reach the settings. The list is written behind its back and is
    // picked up by the next launch, which therefore starts with A stored twice.
    StoredSongList::favourites().write(launchWith("a,b,c").engine.settings(), {"A", "B", "A"});
    // Reads both stored lists afresh at each call and compares them with the manager's answers.
    // "D" is in no catalogue and in no list, so it checks that an unknown name is answered with
    // false.
    const auto agree = [](GameLaunch& g, const char* when) {
        SCOPED_TRACE(when);
        const std::vector<std::string> favourites = StoredSongList::favourites().read(g.engine.settings());
        const std::vector<std::string> unlocked = StoredSongList::unlocked().read(g.engine.settings());
        const auto holds = [](const std::vector<std::string>& list, const std::string& name) {
            return std::find(list.begin(), list.end(), name) != list.end();
        };
        for (const char* name : {"A", "B", "C", "D"}) {
            EXPECT_EQ(g.ui().IsFavSong(name), holds(favourites, name)) << name;
            EXPECT_EQ(g.ui().IsUnlockedSong(name), holds(unlocked, name)) << name;
        }
    };
    GameLaunch& g = launchWith("a,b,c");
    agree(g, "loaded with A stored twice");
    // The text becomes the trace of any failure inside agree, so it says what has just happened to
    // the lists.
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The steps build on one another and must stay in this order. Favourites go from A, B, A to B,
    // A, then to B, then to B, C. Unlocked songs start with A, which is free, gain B from the
    // purchase in row 1, and gain C once although it is unlocked twice.
    const Step steps[] = {
        {"A toggled: its first copy goes, the other stays", [&] { g.ui().OnClickFavourite("A"); }},
        {"A toggled again", [&] { g.ui().OnClickFavourite("A"); }},
        {"C toggled", [&] { g.ui().OnClickFavourite("C"); }},
        {"B bought", [&] { g.buyWithGems(1); }},
        {"C unlocked twice", [&] { g.ui().OnSongUnlock("C"), g.ui().OnSongUnlock("C"); }},
    };
    for (const Step& step : steps) {
        step.act();
        agree(g, step.what);
    }
    // Exact lists are compared here, because agree only asks whether a name is present and would
    // not notice a duplicate or a changed order.
    EXPECT_EQ(g.ui().favSongList, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(g.ui().unlockedSongList, (std::vector<std::string>{"A", "B", "C"}));
    // A new launch rebuilds its answers from the settings alone, so this fails if a step changed
    // the lists in memory without storing them.
    agree(launchWith("a,b,c"), "after a restart");
}

TEST_F(SongList, RowsShowTheDifficultyAndTheBestStars) {
    struct Case {
        const char* level;
        const char* badge;  // the sprite's name; empty: the template's
    };
    // The level is matched exactly, case included: "easy" is not "Easy" and falls to the hard
    // badge, as does an empty level. The text beside the badge still shows the level as it is
    // written.
    const std::vector<Case> cases{
        {"Easy", "badge_easy"}, {"Medium", "badge_medium"}, {"easy", "badge_hard"}, {"Hard", "badge_hard"}, {"", "badge_hard"}};
    std::string order;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string id = std::to_string(i);
        doc.data.push_back(song(id, "S" + id, testChart("S" + id, 1, 0, cases[i].level, 2)));
        order += (i ? "," : "") + id;
    }
    // The steps of launchWith are spelled out because it runs straight on to the home screen and
    // leaves no gap in which to store the star count.
    doc.variable.SongsOrder = order;
    catalogue = doc.Write();
    start();
    launch->engine.settings().setInt("Star CountS1", 2);  // before the first frame builds the list
    launch->waitForHome();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        GameObject* row = launch->row(static_cast<int>(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(engine::descendant(row, MenuRowLayout::DIFFICULTY.path)->getComponent<engine::Image>()->sprite->name, cases[i].badge)
            << "level " << cases[i].level;
        EXPECT_EQ(engine::descendant(row, MenuRowLayout::DIFFICULTY_TEXT.path)->getComponent<engine::Text>()->text, cases[i].level);
    }
    // Row 1 is S1 with a stored count of 2, so its first two stars show and the third does not.
    // Row 0 has no stored count and shows none.
    GameObject* twoStars = launch->row(1);
    EXPECT_TRUE(engine::shown(engine::descendant(twoStars, MenuRowLayout::STAR[0].path)));
    EXPECT_TRUE(engine::shown(engine::descendant(twoStars, MenuRowLayout::STAR[1].path)));
    EXPECT_FALSE(engine::shown(engine::descendant(twoStars, MenuRowLayout::STAR[2].path)));
    EXPECT_FALSE(engine::shown(engine::descendant(launch->row(0), MenuRowLayout::STAR[0].path)));
}

// Three songs cover the three states: S1 has real bests, S2 has stored zeros and S0 has no stored
// keys. Twelve songs are listed so that the list can scroll and its rows can be bound to other
// songs.
TEST_F(SongList, RowsShowTheBestsOnlyOnceASongHasThemAndClearOfTheRestOfTheRow) {
    std::string order;
    for (int i = 0; i < 12; ++i) {
        const std::string id = std::to_string(i);
        doc.data.push_back(song(id, "S" + id, testChart("S" + id, 1, 0, "Easy", 2)));
        order += (i ? "," : "") + id;
    }
    doc.variable.SongsOrder = order;
    catalogue = doc.Write();
    start();
    engine::SettingsStore& settings = launch->engine.settings();
    // The keys are a fixed prefix followed directly by the song's name, with no separator: "Best
    // Score" and "S1" give "Best ScoreS1".
    settings.setInt("Best ScoreS1", 12345);
    // Accuracy is stored as a whole number of hundredths of a percent, so 9850 is shown as 98.50%.
    settings.setInt("Best AccuracyS1", 9850);
    settings.setInt("Best ComboS1", 77);
    settings.setInt("Best ScoreS2", 0);  // a run that scored nothing
    settings.setInt("Best ComboS2", 0);
    launch->waitForHome();
    // Looks the row up again on each call, because a row object found earlier may show another
    // song once the list has scrolled.
    const auto bests = [&](int index) { return engine::descendant(launch->row(index), MenuRowLayout::BESTS.path); };
    ASSERT_TRUE(engine::shown(bests(1)));
    EXPECT_EQ(bests(1)->getComponent<engine::Text>()->text, "Best 12345\n98.50%\n77 combo");
    EXPECT_FALSE(engine::shown(bests(2))) << "bests of nothing are not shown";
    EXPECT_FALSE(engine::shown(bests(0))) << "no run of it has reached its result";
    const engine::Bounds box = bests(1)->getComponent<engine::RectTransform>()->screenRect();
    // Screen rectangles are compared, so the check follows the real layout, whichever parents the
    // parts hang from.
    for (const LayoutElement& other : {MenuRowLayout::NAME, MenuRowLayout::FAVOURITE, MenuRowLayout::AD_UNLOCK, MenuRowLayout::DIFFICULTY,
                                       MenuRowLayout::PREVIEW, MenuRowLayout::STAR[2], MenuRowLayout::PRACTICE}) {
        const GameObject* part = engine::descendant(launch->row(1), other.path);
        EXPECT_FALSE(box.overlaps(part->getComponent<engine::RectTransform>()->screenRect())) << other.name;
    }
    // Both are upright rectangles, so holding the two opposite corners is enough to hold the whole
    // box.
    const engine::Bounds row = launch->row(1)->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(row.contains(box.min()) && row.contains(box.max())) << "inside its row";
    EXPECT_TRUE(engine::shown(engine::descendant(launch->row(1), MenuRowLayout::PRACTICE.path))) << "beside its Practice button";

    // The rows the first songs showed on are bound to later ones as the list scrolls: none keeps the bests.
    auto* list = launch->ui().listingContentTrans->transform().parent()->gameObject().getComponent<engine::ScrollRect>();
    // Jumps along the list and then lets it run, so that rows are bound to songs that were out of
    // view.
    list->setNormalizedPosition(1);
    launch->driver.run(1);
    // Counts the rows really examined. Songs without a row at this scroll position are skipped,
    // and without the count the loop could pass having checked nothing.
    int rebound = 0;
    // Starts at 3 because songs 0 to 2 are the ones examined above; none from 3 on has a stored
    // best, so a visible box could only be left over from an earlier song.
    for (int index = 3; index < 12; ++index) {
        if (!launch->row(index)) continue;
        ++rebound;
        EXPECT_FALSE(engine::shown(bests(index))) << "S" << index;
    }
    EXPECT_GT(rebound, 0);
}

// The Practice button of an unlocked row shares the space between the heart and the play button
// with the bests: it stands clear of every other part, inside its row, and is no smaller to press
// than the heart beside it.
TEST_F(SongList, ThePracticeButtonStandsClearOfTheBestsAndTheRestOfTheRowAndIsAsEasyToPressAsTheHeart) {
    // The long name and the large bests make the row as crowded as the test can, since overlaps
    // show up with wide text first. By the hundredths rule, 10000 reads as 100.00%.
    doc.data.push_back(song("a", "A song with a name long enough to take two lines", testChart("A", 1, 0, "Hard", 2)));
    doc.variable.SongsOrder = "a";
    catalogue = doc.Write();
    start();
    engine::SettingsStore& settings = launch->engine.settings();
    // The key must repeat the name above letter for letter; a change to one without the other
    // leaves the row without bests, and the assertion below stops the test.
    settings.setInt("Best ScoreA song with a name long enough to take two lines", 987654);
    settings.setInt("Best AccuracyA song with a name long enough to take two lines", 10000);
    settings.setInt("Best ComboA song with a name long enough to take two lines", 1234);
    launch->waitForHome();
    GameObject* row = launch->row(0);
    // Required first, because standing clear of a box that is not shown would prove little.
    ASSERT_TRUE(engine::shown(engine::descendant(row, MenuRowLayout::BESTS.path)));
    const auto box = [&](const LayoutElement& e) {
        return engine::descendant(row, e.path)->getComponent<engine::RectTransform>()->screenRect();
    };
    const engine::Bounds practice = box(MenuRowLayout::PRACTICE);
    ASSERT_TRUE(engine::shown(engine::descendant(row, MenuRowLayout::PRACTICE.path)));
    // Unlike the test before, this list also holds the play area, where an overlap would let one
    // press mean two things.
    for (const LayoutElement& other : {MenuRowLayout::NAME, MenuRowLayout::FAVOURITE, MenuRowLayout::AD_UNLOCK, MenuRowLayout::DIFFICULTY,
                                       MenuRowLayout::PREVIEW, MenuRowLayout::STAR[2], MenuRowLayout::BESTS, MenuRowLayout::PLAY_AREA})
        EXPECT_FALSE(practice.overlaps(box(other))) << other.name;
    const engine::Bounds card = row->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(card.contains(practice.min()) && card.contains(practice.max())) << "inside its row";
    const engine::Bounds heart = box(MenuRowLayout::FAVOURITE);
    // The products of the extents are compared, so a button may be narrower than the heart if it
    // is taller to match. Both sides use the same measure, so the comparison holds whatever scale
    // the extents have.
    EXPECT_GE(practice.extents.x * practice.extents.y, heart.extents.x * heart.extents.y) << "a target no smaller than the heart's";
    launch->tap(engine::descendant(row, MenuRowLayout::PRACTICE.path));
    EXPECT_TRUE(engine::shown(PracticeScreen::instance->panel)) << "a press on it opens the practice screen";
}

// Such values once reached the wallet: a reward below 0 drove the saved balance below 0.
TEST_F(SongList, ASongWhoseChartCarriesAValueOutOfRangeIsLeftOutWithAWarningNamingIt) {
    using quartet::testing::ChartEntry;
    // Each bad song breaks one rule: a reward of -155, a price of -40, a price one above MAX_GEMS
    // (1001 against 1000) and a first tile at time -3. A and Z are valid and stand at the two
    // ends, so a fault in the middle must not stop the songs after it.
    doc.data = {song("a", "A", testChart("A", 5, 0, "Easy", 2)),
                song("d", "Debt", testChart("Debt", -155, 0, "Easy", 2)),
                song("b", "Bargain", testChart("Bargain", 5, -40, "Easy", 2)),
                song("c", "Dear", testChart("Dear", 5, SongData::MAX_GEMS + 1, "Easy", 2)),
                song("e", "Behind", testChart("Behind", 5, 0, "Easy", 0, 5, {ChartEntry{-3, 1, 1}, ChartEntry{10, 2, 1}})),
                song("z", "Z", testChart("Z", 5, 10, "Easy", 2))};
    GameLaunch& g = launchWith("a,d,b,c,e,z");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "Z"}));
    // Leaving out four songs does not renumber the rest: Z is the second visible row, yet it is
    // still found at index 5, its place in "a,d,b,c,e,z".
    ASSERT_NE(g.row(5), nullptr) << "the rows after keep their listing index";
    // Each message gives the song, the path of the field and the value, with an index for tile
    // entries, so the catalogue's editor can find the spot.
    for (const char* said : {"the chart of \"Debt\" cannot be played, so its row is left out: header.gemsToEarn: -155 is below 0",
                             "the chart of \"Bargain\" cannot be played, so its row is left out: header.gemsToUnlock: -40 is below 0",
                             "the chart of \"Dear\" cannot be played, so its row is left out: header.gemsToUnlock: 1001 gems are more than "
                             "a song may cost (at most 1000)",
                             "the chart of \"Behind\" cannot be played, so its row is left out: tileData[0].time: -3 is below 0"})
        EXPECT_TRUE(g.logged(said)) << said;
    // Debt has a price of 0, which would open it as a free song if the unlock pass looked at songs
    // that were left out.
    EXPECT_FALSE(g.ui().IsUnlockedSong("Debt")) << "a price of 0 unlocks only a song that is listed";
}

TEST_F(SongList, APreviewPressStartsTheSongAndAnyNextPressStopsIt) {
    // Takes the catalogue from the content folder instead of doc, so the preview is tried with the
    // game's own songs.
    catalogue = engine::Resources(QUARTET_CONTENT_DIR).text("catalogue").value();
    GameLaunch& g = start();
    g.waitForHome();
    g.tap(engine::descendant(g.row(0), MenuRowLayout::PREVIEW.path));
    // Must hold before going on: if nothing were playing, the check after the next press would
    // pass without a preview having been stopped.
    ASSERT_TRUE(g.ui().songAudioSource->isPlaying());
    EXPECT_EQ(g.ui().songAudioSource->clip, GFWDataManager::instance->songClip[0]);
    // The press on row 3 only stops row 0's song. It does not start its own, so hearing another
    // song takes a second press.
    g.tap(engine::descendant(g.row(3), MenuRowLayout::PREVIEW.path));
    EXPECT_FALSE(g.ui().songAudioSource->isPlaying()) << "a press on another row stops the preview";
    EXPECT_NE(GFWDataManager::instance->songIconSprite[0]->source, nullptr) << "the built-in icon, decoded when drawn";
}

TEST_F(SongList, ThePreviewButtonShowsAStopSignOnlyWhileItsOwnSongPlays) {
    catalogue = engine::Resources(QUARTET_CONTENT_DIR).text("catalogue").value();
    GameLaunch& g = start();
    g.waitForHome();
    // Reads the sprite's name anew on each call, which lets the same row be compared before and
    // after a press.
    const auto glyph = [&](int row) {
        return engine::descendant(g.row(row), MenuRowLayout::PREVIEW.path)->getComponent<engine::Image>()->sprite->name;
    };
    ASSERT_EQ(glyph(0), scenes::Pictures::PREVIEW);
    g.tap(engine::descendant(g.row(0), MenuRowLayout::PREVIEW.path));
    ASSERT_TRUE(g.ui().songAudioSource->isPlaying());
    // One frame is run between the press and the reading, to give the rows the chance to change
    // their pictures.
    g.driver.step();
    EXPECT_EQ(glyph(0), scenes::Pictures::PREVIEW_STOP) << "the playing row's button says a press stops it";
    EXPECT_EQ(glyph(1), scenes::Pictures::PREVIEW) << "the other rows are quiet";
    g.tap(engine::descendant(g.row(0), MenuRowLayout::PREVIEW.path));
    ASSERT_FALSE(g.ui().songAudioSource->isPlaying());
    g.driver.step();
    EXPECT_EQ(glyph(0), scenes::Pictures::PREVIEW);
}

// A reload that appended instead of replacing would show at once: two songs from the launch and
// four more loads would leave ten entries where two are expected.
TEST_F(SongList, RebuildsKeepTheSharedListsAtTheirSize) {
    doc.data = {song("a", "A", testChart("A", 1, 0, "Easy", 2)), song("b", "B", testChart("B", 1, 0, "Easy", 2))};
    GameLaunch& g = launchWith("a,b");
    for (int i = 0; i < 3; ++i) {
        g.ui().OnEditorDataLoaded();
        g.ui().OnClickFavSong();
        g.driver.step();
    }
    g.ui().OnEditorDataLoaded();
    g.driver.step();
    EXPECT_EQ(g.rows().size(), 2u);
    EXPECT_EQ(GFWDataManager::instance->songIconSprite.size(), 2u);
    EXPECT_EQ(GFWDataManager::instance->songClip.size(), 2u);
    EXPECT_EQ(g.ui().prodJson.size(), 2u);
    // Hands row 1 the clip of song 0 and expects that very clip back from the row's own component.
    g.ui().AddSongData(1, GFWDataManager::instance->songClip[0]);
    EXPECT_EQ(g.row(1)->getComponent<GFWContentData>()->clip, GFWDataManager::instance->songClip[0]);
}

// The downloaded mode writes the local catalogue file with the listed language.
struct LocalCatalogueFile : ::testing::Test {
    // Declaration order matters: file is built from scratch, so scratch has to come before it.
    engine::Engine engine;
    const quartet::testing::ScratchFolder scratch{"local"};
    const std::filesystem::path file = scratch / "local.json";
    // Set when the scene is built and owned by the engine through its game object, so it must not
    // be deleted here.
    GFWUIManager* ui = nullptr;

    // Capture starts before the scene loads, so messages from its start are kept as well. The
    // builder passed to registerScene creates the variables and the data manager before the
    // manager under test, and sets filepath on it before a frame has run.
    void SetUp() override {
        engine.log().setSink({});
        engine.log().startCapture();
        engine.scenes().registerScene("Menu", [this](engine::Scene&) {
            engine.createObject("Variables").addComponent<GFW_Variables>().IS_PRODUCTION = false;
            auto& data = engine.createObject("Data").addComponent<GFWDataManager>();
            data.version = 1;
            ui = &engine.createObject("UI").addComponent<GFWUIManager>();
            ui->filepath = file.string();
        });
        engine.scenes().loadScene("Menu");
        engine.settle();
        engine.runFrame(1.0 / 60);
        // Index 1 matches the version given to the data manager above; songs put under another
        // index would not be the ones WriteJson lists.
        GFWDataManager::instance->gameVersion[1] = {song("k", "Korean song", "{}")};
        GFWDataManager::instance->gameVariable[1].SongsOrder = "k";
    }
};

// The listing is filled although the write fails, so a caller can find listingData changed even
// when no file was written.
TEST_F(LocalCatalogueFile, AMissingFileIsReportedAndNeverCreated) {
    ui->WriteJson();
    EXPECT_TRUE(engine.log().contains("File not found: " + file.string()));
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(ui->listingData.size(), 1u) << "the language was chosen before the file was looked for";
    EXPECT_EQ(ui->listingData[0].SongName, "Korean song");
}

TEST_F(LocalCatalogueFile, TheVersionStartsAt1Point0AndRisesByATenth) {
    struct Case {
        std::string before;
        std::string version;
    };
    // The file is replaced before each case, so the cases do not build on one another. An empty
    // file counts as having no version and gives 1.0; otherwise a tenth is added, as from 1.4 to
    // 1.5.
    for (const Case& c : {Case{"", "1.0"}, Case{R"({"JsonVersion":"1.0"})", "1.1"}, Case{R"({"JsonVersion":"1.4"})", "1.5"}}) {
        ASSERT_TRUE(engine::replaceTextFile(file, c.before).ok());
        ui->WriteJson();
        const auto written = Jsondata::Parse(engine::readTextFile(file).value());
        ASSERT_TRUE(written.ok()) << written.error().message;
        EXPECT_EQ(written->JsonVersion, c.version) << "after \"" << c.before << "\"";
        // Only the length of the date is checked, since its value changes with the day the test
        // runs.
        EXPECT_EQ(written->Date.size(), 10u);
        ASSERT_EQ(written->data.size(), 1u);
        EXPECT_EQ(written->variable.SongsOrder, "k");
    }
    EXPECT_TRUE(engine.log().contains("jsondata{\"JsonVersion\":"));
}

// Each write reads the version the one before wrote, so a drift would grow from write to write.
TEST_F(LocalCatalogueFile, TwentyWritesCountInTenthsAndWholeNumbersKeepOneDecimal) {
    // The step from 1.9 to 2.0 is the telling one: the tenth must carry into the whole number, and
    // the result must be written as "2.0", not "2".
    const std::vector<std::string> expected = {"1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9",
                                               "2.0", "2.1", "2.2", "2.3", "2.4", "2.5", "2.6", "2.7", "2.8", "2.9"};
    ASSERT_TRUE(engine::replaceTextFile(file, "").ok());
    std::vector<std::string> written;
    // The file is not reset inside the loop, so each write starts from the text the last one left.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ui->WriteJson();
        const auto document = Jsondata::Parse(engine::readTextFile(file).value());
        ASSERT_TRUE(document.ok()) << document.error().message;
        written.push_back(document->JsonVersion);
    }
    EXPECT_EQ(written, expected);
}

TEST_F(LocalCatalogueFile, AVersionReadsAsItsNumberWhateverItsDigits) {
    struct Case {
        std::string before;
        std::string version;
    };
    // The text is read as a number and the sum is written with one decimal: 1.3000001 gives 1.4,
    // and 9.9 gives 10.0, where the whole part gains a digit.
    for (const Case& c : {Case{"2", "2.1"}, Case{"2.0", "2.1"}, Case{"1.3000001", "1.4"}, Case{"9.9", "10.0"}}) {
        // The raw strings wrap the value in quotes, so "2" becomes {"JsonVersion":"2"} and reaches
        // the parser as a string.
        ASSERT_TRUE(engine::replaceTextFile(file, R"({"JsonVersion":")" + c.before + R"("})").ok());
        ui->WriteJson();
        const auto document = Jsondata::Parse(engine::readTextFile(file).value());
        ASSERT_TRUE(document.ok()) << document.error().message;
        EXPECT_EQ(document->JsonVersion, c.version) << "after \"" << c.before << "\"";
    }
}

// Text that does not parse is treated differently from an empty file: the empty one is filled from
// version 1.0, while this one keeps its content and the log says so.
TEST_F(LocalCatalogueFile, AFileThatDoesNotReadIsLeftAsItIs) {
    ASSERT_TRUE(engine::replaceTextFile(file, "my notes").ok());
    ui->WriteJson();
    EXPECT_EQ(engine::readTextFile(file).value(), "my notes");
    EXPECT_TRUE(engine.log().contains("cannot be read, so it is left as it is"));
}

}  // namespace

namespace {

TEST_F(SongList, TheListScrollsByDragAndWheelAndADragPlaysNothing) {
    std::string order;
    // Fourteen rows give the list enough length to be dragged by 150.
    for (int i = 0; i < 14; ++i) {
        const std::string id = "s" + std::to_string(i);
        doc.data.push_back(song(id, "Song " + std::to_string(i), testChart("Song", 1, 0, "Easy", 2)));
        order += (i ? "," : "") + id;
    }
    GameLaunch& g = launchWith(order);
    GameObject* first = engine::descendant(g.row(0), MenuRowLayout::PLAY_AREA.path);
    // Follows one object taken before the drag instead of asking for row 0 again, so the
    // difference measures how far that object has moved.
    const auto top = [&] { return first->getComponent<engine::RectTransform>()->screenRect().center.y; };
    const float before = top();
    const engine::Vec2 start = first->getComponent<engine::RectTransform>()->screenRect().center;
    // The touch goes down in the middle of a play area, where a plain tap would count as a press.
    // Moving before the release is what makes it a drag.
    g.driver.touchDown(0, start);
    g.driver.step();
    g.driver.touchMove(0, {start.x, start.y + 150});
    g.driver.step();
    g.driver.touchUp(0, {start.x, start.y + 150});
    // Time passes after the release so that the position is measured once the list has come to
    // rest; it must then lie within 1 of the finger's 150.
    g.driver.run(2);
    EXPECT_NEAR(top() - before, 150, 1) << "the rows follow the finger up";
    EXPECT_EQ(Home::instance, nullptr) << "a drag that began on a play area starts no run";

    g.driver.scroll(start, 1);  // one notch away from the user: back towards the top
    g.driver.run(2);
    // Only the direction is checked, not the size of a notch: the row has to sit lower than the
    // drag left it.
    EXPECT_LT(top(), before + 150);
}

}  // namespace
