/*
 * Checks that include lines are read out of source text and that the layer and folder rules built
 * on them report the right breaches. Data runs one way: IncludeScan turns a line or a source tree
 * into Include records of file, line and target, and IncludeRules turns those records into
 * messages. Some tests scan the fixture trees "ordered" and "tangled", while the cycle table
 * builds its records by hand and so needs no files. Messages are compared as whole lists, so their
 * wording, number and order all count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/includecheck/IncludeRules.h"
#include "tools/includecheck/IncludeScan.h"

namespace quartet::includecheck {
namespace {

// The closing slash lets a test append a tree's name directly, as in FIXTURES + "ordered".
const std::string FIXTURES = std::string(QUARTET_FIXTURES) + "/includes/";

TEST(IncludeScan, ReadsTheProjectsIncludesWithTheirLines) {
    EXPECT_EQ(IncludeScan::targetOf("#include \"game/menu/Screen.h\""), "game/menu/Screen.h");
    EXPECT_EQ(IncludeScan::targetOf("  #  include   \"a/b.h\"  // why"), "a/b.h");
    // An empty string means the line holds no project include, which is how angle-bracket headers
    // stay out of the layer rules.
    EXPECT_EQ(IncludeScan::targetOf("#include <vector>"), "");
    EXPECT_EQ(IncludeScan::targetOf("// #include \"game/menu/Screen.h\""), "");
    // The directive must end after "include"; matching by prefix alone would take this line for a
    // real one.
    EXPECT_EQ(IncludeScan::targetOf("#included \"x.h\""), "");

    const std::vector<Include> includes = IncludeScan::of(FIXTURES + "ordered");
    ASSERT_EQ(includes.size(), 10u);
    EXPECT_EQ(includes.front().file, "app/main.cpp");
    EXPECT_EQ(includes.front().line, 1);
    EXPECT_EQ(includes.front().target, "backends/web/Page.h");
    // Looked up by file and line instead of by index, so only the first record's place in the scan
    // is fixed by this test.
    const auto indented = std::find_if(includes.begin(), includes.end(), [](const Include& i) { return i.file == "game/menu/Screen.cpp" && i.line == 2; });
    ASSERT_NE(indented, includes.end());
    EXPECT_EQ(indented->target, "game/layouts/PanelLayout.h");
}

TEST(IncludeRules, AnOrderedTreeHasNoBreach) {
    EXPECT_EQ(IncludeRules::breaches(IncludeScan::of(FIXTURES + "ordered")), std::vector<std::string>{});
}

TEST(IncludeRules, EachIncludeAgainstTheLayersIsNamed) {
    const std::vector<std::string> expected{
        "backends/sdl/Window.h:2 includes \"game/theme/Theme.h\": backends/sdl/ may include only engine/ and its own folder",
        "engine/core/Clock.h:2 includes \"game/board/Board.h\": engine/ may include only engine/",
        "game/menu/Screen.h:2 includes \"backends/sdl/Window.h\": game/ may include only engine/ and game/",
    };
    // The same tree also holds a folder cycle, but layerBreaches leaves that to folderCycles, so
    // it adds no line here.
    EXPECT_EQ(IncludeRules::layerBreaches(IncludeScan::of(FIXTURES + "tangled")), expected);
}

TEST(IncludeRules, ACycleThroughThreeGameFoldersIsToldWithTheIncludeOfEachStep) {
    const std::vector<std::string> expected{
        "include cycle between game/ folders: game/board -> game/menu -> game/scenes -> game/board\n"
        "  game/board/Board.h:3 includes \"game/menu/Screen.h\"\n"
        "  game/menu/Screen.cpp:2 includes \"game/scenes/Builder.h\"\n"
        "  game/scenes/Builder.h:2 includes \"game/board/Board.h\"",
    };
    // Steps join folders, not files: board includes menu/Screen.h, yet the step on to scenes comes
    // from Screen.cpp. A search that followed single files would miss this cycle.
    EXPECT_EQ(IncludeRules::folderCycles(IncludeScan::of(FIXTURES + "tangled")), expected);
}

TEST(IncludeRules, CyclesBetweenGameFolders) {
    struct Case {
        const char* name;
        std::vector<Include> includes;
        std::vector<std::string> cycles;
    };
    // An empty last list means no cycle may be told. In the two-knots case game/b also includes
    // game/c, but nothing leads back, so a-b and c-d stay two separate cycles.
    const Case cases[] = {
        {"two folders both ways",
         {{"game/board/Home.cpp", 5, "game/menu/GFWUIManager.h"}, {"game/menu/Exit.cpp", 7, "game/board/Home.h"}},
         {"include cycle between game/ folders: game/board -> game/menu -> game/board\n"
          "  game/board/Home.cpp:5 includes \"game/menu/GFWUIManager.h\"\n"
          "  game/menu/Exit.cpp:7 includes \"game/board/Home.h\""}},
        {"one way only", {{"game/board/Home.cpp", 5, "game/menu/GFWUIManager.h"}, {"game/board/A.cpp", 2, "game/menu/B.h"}}, {}},
        {"within one folder", {{"game/board/A.h", 1, "game/board/B.h"}, {"game/board/B.cpp", 1, "game/board/A.h"}}, {}},
        {"through a file directly in game/",
         {{"game/Top.h", 3, "game/menu/B.h"}, {"game/menu/B.cpp", 4, "game/Top.h"}},
         {"include cycle between game/ folders: game -> game/menu -> game\n"
          "  game/Top.h:3 includes \"game/menu/B.h\"\n"
          "  game/menu/B.cpp:4 includes \"game/Top.h\""}},
        {"two knots, each told once",
         {{"game/a/A.h", 1, "game/b/B.h"},
          {"game/b/B.h", 1, "game/a/A.h"},
          {"game/b/B.cpp", 2, "game/c/C.h"},
          {"game/c/C.h", 1, "game/d/D.h"},
          {"game/d/D.h", 1, "game/c/C.h"}},
         {"include cycle between game/ folders: game/a -> game/b -> game/a\n"
          "  game/a/A.h:1 includes \"game/b/B.h\"\n"
          "  game/b/B.h:1 includes \"game/a/A.h\"",
          "include cycle between game/ folders: game/c -> game/d -> game/c\n"
          "  game/c/C.h:1 includes \"game/d/D.h\"\n"
          "  game/d/D.h:1 includes \"game/c/C.h\""}},
        {"outside game/ is no folder cycle", {{"engine/a/A.h", 1, "engine/b/B.h"}, {"engine/b/B.h", 1, "engine/a/A.h"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IncludeRules::folderCycles(c.includes), c.cycles);
    }
}

}  // namespace
}  // namespace quartet::includecheck
