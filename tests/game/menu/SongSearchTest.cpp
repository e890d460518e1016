// The search field and the order button over the song list, as a player uses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/GameSim.h"
#include "engine/core/Hierarchy.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/layouts/MenuRowLayout.h"
#include "game/menu/PlayerSettings.h"
#include "support/GameWorld.h"

using namespace quartet;
using engine::GameObject;
using quartet::testing::GameLaunch;
using quartet::testing::song;
using quartet::testing::testChart;

namespace {

// The catalogue is written in the constructor, so a test can call open() more than once and get
// the same six songs each time, with only the stored settings carried over.
struct SongSearch : quartet::testing::GameWorld {
    SongSearch() {
        Jsondata doc;
        const std::vector<std::pair<std::string, std::string>> songs{
            {"Clair de Lune", "Claude Debussy"}, {"Калинка", "Ансамбль"}, {"Σείριος", "Ελένη"},
            {"夜に駆ける", "YOASOBI"},           {"봄날", "방탄소년단"},  {"Straße der Sterne", "Die Ärzte"},
        };
        std::string order;
        for (std::size_t i = 0; i < songs.size(); ++i) {
            const std::string id = std::to_string(i);
            // The identifier is the listing index as text. Even indices are Easy and odd ones
            // Hard, so songs 0, 2 and 4 come before 1, 3 and 5 when the list is ordered by
            // difficulty.
            GameData d = song(id, songs[i].first, testChart(songs[i].first, 1, 0, i % 2 ? "Hard" : "Easy", 2));
            d.ArtistName = songs[i].second;
            doc.data.push_back(d);
            order += (i ? "," : "") + id;
        }
        doc.variable.SongsOrder = order;
        catalogue = doc.Write();
    }
    // Each call is a new launch of the game, which is how the tests below see what a restart
    // keeps.
    GameLaunch& open() {
        GameLaunch& g = start();
        g.waitForHome();
        return g;
    }
    std::vector<std::string> names() {
        std::vector<std::string> shown;
        for (GameObject* row : launch->rows())
            shown.push_back(engine::descendant(row, MenuRowLayout::NAME.path)->getComponent<engine::Text>()->text);
        return shown;
    }
    // Goes through the same path as a player: the tap gives the field the focus, the text arrives
    // as typing, and one frame lets the list follow.
    void type(const std::string& text) {
        launch->tap(&launch->ui().searchField->gameObject());
        launch->driver.typeText(text);
        launch->driver.step();
    }
};

}  // namespace

TEST_F(SongSearch, TypedWordsInAnyScriptAndCaseChooseTheRows) {
    GameLaunch& g = open();
    EXPECT_EQ(names().size(), 6u);
    EXPECT_FALSE(engine::shown(g.ui().searchClear)) << "nothing to clear";
    struct Case {
        std::string typed;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases{
        {"КАЛИНКА", {"Калинка"}},
        {"σείριος", {"Σείριος"}},
        {"yoasobi", {"夜に駆ける"}},
        {"駆け", {"夜に駆ける"}},
        {"봄", {"봄날"}},
        {"STRASSE", {"Straße der Sterne"}},
        {"ärzte", {"Straße der Sterne"}},
        {"de", {"Clair de Lune", "Straße der Sterne"}},
        {"clair debussy", {"Clair de Lune"}},
    };
    // The field is emptied before each case so that its words stand alone. Every case matches at
    // least one song, so the clear button shows and the notice of no match stays hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        g.ui().searchField->setText("");
        type(c.typed);
        EXPECT_EQ(names(), c.shown);
        EXPECT_TRUE(engine::shown(g.ui().searchClear));
        EXPECT_FALSE(engine::shown(g.ui().noMatch));
    }
    // The field is not emptied first, which does no harm here: no song contains "zzz", whatever
    // stands beside it.
    type("zzz");
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(engine::shown(g.ui().noMatch)) << "the list says why it is empty";
    g.tap(g.ui().searchClear.get());
    EXPECT_EQ(names().size(), 6u) << "the clear button brings every song back";
    EXPECT_FALSE(engine::shown(g.ui().noMatch));
}

TEST_F(SongSearch, TheOrderButtonGoesThroughTheOrdersAndTheListFollows) {
    GameLaunch& g = open();
    // The label is a child of the button, so the object to tap is the label's parent.
    GameObject* button = &g.ui().orderLabel->gameObject().transform().parent()->gameObject();
    EXPECT_EQ(g.ui().orderLabel->text, "As listed");
    g.tap(button);
    EXPECT_EQ(g.ui().orderLabel->text, "By name");
    // Names are compared character by character after folding, so the scripts follow one another
    // as they do in Unicode: Latin, Greek, Cyrillic, then the Japanese and the Korean name.
    EXPECT_EQ(names(), (std::vector<std::string>{"Clair de Lune", "Straße der Sterne", "Σείριος", "Калинка", "夜に駆ける", "봄날"}));
    g.tap(button);
    EXPECT_EQ(g.ui().orderLabel->text, "By difficulty");
    EXPECT_EQ(names(), (std::vector<std::string>{"Clair de Lune", "Σείριος", "봄날", "Калинка", "夜に駆ける", "Straße der Sterne"}))
        << "the easy ones, then the hard ones, each as listed";
    // The first of these taps reaches the order by stars and the second wraps round to the
    // catalogue order.
    g.tap(button);
    g.tap(button);
    EXPECT_EQ(g.ui().orderLabel->text, "As listed");
}

TEST_F(SongSearch, TheSearchAndTheOrderAreKeptAcrossRuns) {
    GameLaunch& first = open();
    // One Greek letter is enough to leave a single song, so the same check works before and after
    // the restart.
    type("σ");
    first.tap(&first.ui().orderLabel->gameObject().transform().parent()->gameObject());
    ASSERT_EQ(names(), std::vector<std::string>{"Σείριος"});

    GameLaunch& second = open();
    EXPECT_EQ(second.ui().searchField->text(), "σ");
    EXPECT_EQ(second.ui().orderLabel->text, "By name");
    EXPECT_EQ(names(), std::vector<std::string>{"Σείριος"});
    // The setting holds the order's stored name, "name", and not the label "By name", so labels
    // can be reworded without losing a player's choice.
    EXPECT_EQ(second.engine.settings().getString(PlayerSettings::SONG_ORDER_KEY), "name");
}

TEST_F(SongSearch, AStoredOrderTheListDoesNotKnowIsSaidAndTheCatalogueOrderUsed) {
    GameLaunch& first = open();
    // Written while the first launch runs and read by the second. An unknown name falls back to
    // the catalogue order with a message, and all six songs stay listed.
    first.engine.settings().setString(PlayerSettings::SONG_ORDER_KEY, "by mood");
    GameLaunch& second = open();
    EXPECT_EQ(second.ui().orderLabel->text, "As listed");
    EXPECT_TRUE(second.logged("stored Player Song Order: \"by mood\" is no order of the song list; using catalogue"));
    EXPECT_EQ(names().size(), 6u);
}

TEST_F(SongSearch, TheSimClearsASearchThatHidesItsSongAndPlaysIt) {
    // The search typed in this launch is stored, so the next launch opens with every song hidden;
    // the assertion below makes sure of that before the sim starts.
    open();
    type("zzz");
    GameLaunch& g = open();
    ASSERT_TRUE(names().empty());
    GameSimOptions options;
    // This is a listing index, not a visible row, so it still names the fifth song while the
    // search hides it.
    options.song = 4;
    const GameSimRun run = GameSim::play(g.driver, options);
    EXPECT_EQ(run.unplayed, std::nullopt) << run.unplayed.value_or("");
    EXPECT_TRUE(run.report.completed);
    EXPECT_EQ(g.ui().currIndex, 4);
}
