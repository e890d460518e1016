/*
 * Checks the layout NoticeBar::lookOf works out from the standing notices and the screen size,
 * without drawing anything: one line per source, stacked downward from the top edge.
 */
#include "backends/sdl/NoticeBar.h"

#include <gtest/gtest.h>

using namespace quartet;
using sdl::NoticeBar;

TEST(NoticeBar, ShowsEachStandingNoticeOnALineOfItsOwnAtTheTopOfTheBoard) {
    engine::Screen screen;
    screen.setSize(540, 960);
    engine::Notices notices;
    EXPECT_TRUE(NoticeBar::lookOf(notices, screen).lines.empty()) << "no band while nothing stands";

    notices.show("settings", "Progress cannot be saved: the disk is full");
    notices.show("other", "second");
    // Three calls but two sources: the repeated source keeps its first place instead of moving
    // below the other.
    notices.show("settings", "Progress cannot be saved: the data folder is read-only");
    const NoticeBar::Look look = NoticeBar::lookOf(notices, screen);
    ASSERT_EQ(look.lines.size(), 2u);
    EXPECT_EQ(look.lines[0].text, "Progress cannot be saved: the data folder is read-only") << "a source's new text takes its place";
    EXPECT_EQ(look.lines[1].text, "second");
    EXPECT_FLOAT_EQ(look.ground.y0, 0);
    // The band ends where its last line ends, so it grows with the number of notices.
    EXPECT_FLOAT_EQ(look.ground.y1, look.lines[1].box.y1);
    EXPECT_LT(look.ground.y1, screen.height() / 4.0f) << "the band leaves the board to the game";
    EXPECT_FLOAT_EQ(look.lines[0].box.y1, look.lines[1].box.y0);
    for (const auto& line : look.lines) EXPECT_TRUE(line.box.x0 >= 0 && line.box.x1 <= screen.width());

    notices.clear("settings");
    notices.clear("other");
    EXPECT_TRUE(NoticeBar::lookOf(notices, screen).lines.empty());
}
