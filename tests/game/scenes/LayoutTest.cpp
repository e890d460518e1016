/*
 * Checks that the layout tables, which pair a child path with an element name, match the objects
 * the real scenes build. Each test brings up its scene, pairs every table with the object its
 * paths start from, and passes the pairs to expectInPlace. That runs misplaced on one table at a
 * time and expects an empty list, so a failure prints every wrong element of that table at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/core/Hierarchy.h"
#include "game/menu/Loading.h"
#include "game/menu/MessagePanel.h"
#include "game/menu/SettingsScreen.h"
#include "game/scenes/CalibrationPanelLayout.h"
#include "game/scenes/MenuRowLayout.h"
#include "game/scenes/MessagePanelLayout.h"
#include "game/scenes/ResultPanelLayout.h"
#include "game/scenes/ReviewPanelLayout.h"
#include "game/scenes/SettingsPanelLayout.h"
#include "game/scenes/ShopPanelLayout.h"
#include "game/scenes/SongCompletedPanelLayout.h"
#include "game/scenes/TileLayout.h"
#include "game/scenes/UnlockPanelLayout.h"
#include "game/scenes/ToastLayout.h"
#include "support/BoardFixture.h"
#include "support/GameWorld.h"

using namespace quartet;
using ::testing::IsEmpty;

namespace {

std::string pathText(const engine::ChildPath& path) {
    std::string text = "{";
    // The text is longer than its opening brace only once a position has been added, so the first
    // gets no comma: 0 and 2 give "{0, 2}", an empty path "{}".
    for (std::size_t position : path) text += (text.size() > 1 ? ", " : "") + std::to_string(position);
    return text + "}";
}

// Every element of a layout that is not where the layout says, with what sits there instead.
std::vector<std::string> misplaced(engine::GameObject* root, std::span<const LayoutElement> layout) {
    std::vector<std::string> wrong;
    for (const LayoutElement& element : layout) {
        const engine::GameObject* found = engine::descendant(root, element.path);
        // A path that leads to no object counts as a mismatch too; the null test must come first,
        // as name() is read through the pointer.
        if (!found || found->name() != element.name)
            wrong.push_back("\"" + std::string(element.name) + "\" at " + pathText(element.path) + " is " +
                            (found ? "\"" + found->name() + "\"" : "missing"));
    }
    return wrong;
}

// One layout and the object its paths start from.
struct Placed {
    const char* layout;
    engine::GameObject* root;
    std::span<const LayoutElement> elements;
};

void expectInPlace(const std::vector<Placed>& layouts) {
    for (const Placed& placed : layouts) {
        // A null root returns from this function, leaving the later layouts unchecked, whereas a
        // misplaced element lets the loop go on.
        ASSERT_NE(placed.root, nullptr) << placed.layout;
        EXPECT_THAT(misplaced(placed.root, placed.elements), IsEmpty()) << placed.layout;
    }
}

struct MenuLayouts : quartet::testing::GameWorld {
    // The catalogue must be filled before start(), which hands it to the launch. Its one song
    // earns 10 gems, costs 20 and has three tiles, at times 10, 15 and 20.
    MenuLayouts() {
        Jsondata doc;
        doc.JsonVersion = "1.0";
        doc.data = {quartet::testing::song("a", "Alpha", quartet::testing::testChart("Alpha", 10, 20, "Easy", 3))};
        doc.variable.SongsOrder = "a";
        catalogue = doc.Write();
    }
};

using BoardLayouts = quartet::testing::BoardFixture;

}  // namespace

TEST_F(MenuLayouts, EveryNamedElementOfTheMenuSitsAtItsPath) {
    quartet::testing::GameLaunch& g = start();
    g.waitForHome();
    // One song must give one row; stopping here also keeps front() below from reading an empty
    // list.
    ASSERT_EQ(g.rows().size(), 1u);
    const GFWUIManager& ui = g.ui();
    expectInPlace({
        {"MenuRowLayout", g.rows().front(), MenuRowLayout::ALL},
        {"ResultPanelLayout", ui.GameOverPanel.get(), ResultPanelLayout::ALL},
        {"ReviewPanelLayout", ui.ReviewPanel.get(), ReviewPanelLayout::ALL},
        {"ShopPanelLayout", ui.ShopPanel.get(), ShopPanelLayout::ALL},
        {"SongCompletedPanelLayout", ui.songCompletedPanel.get(), SongCompletedPanelLayout::ALL},
        {"ToastLayout", Loading::instance->popup.get(), ToastLayout::ALL},
        {"MessagePanelLayout", MessagePanel::instance->panel.get(), MessagePanelLayout::ALL},
        {"UnlockPanelLayout", ui.unlockConfirmation->panel.get(), UnlockPanelLayout::ALL},
        {"SettingsPanelLayout", SettingsScreen::instance->panel.get(), SettingsPanelLayout::ALL},
        {"CalibrationPanelLayout", SettingsScreen::instance->calibrationPanel.get(), CalibrationPanelLayout::ALL},
    });
}

TEST_F(BoardLayouts, EveryNamedChildOfTheTilePrototypesSitsAtItsPath) {
    // SetUp has already loaded the board, so the prototypes can be read from the generator without
    // starting a run.
    const SingleTileGenerator& g = generator();
    expectInPlace({
        {"TileLayout (short tile)", g.singleTile.get(), TileLayout::SHORT_ALL},
        {"TileLayout (long tile head)", g.multiTile.get(), TileLayout::HEAD_ALL},
        {"TileLayout (long tile end)", g.multiEnd.get(), TileLayout::END_ALL},
    });
}
