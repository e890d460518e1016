/*
 * Resizes an offscreen window and checks that the board stays 9 by 16 and centred, with the
 * screen's coordinates following it.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "backends/sdl/OffscreenBoard.h"

using namespace quartet;
using engine::Vec2;
using quartet::testing::OffscreenBoard;

namespace {
using DesktopWindow = OffscreenBoard;
}  // namespace

TEST_F(DesktopWindow, BoardKeepsItsShapeInAnyWindow) {
    struct Case {
        int w, h;
        sdl::PixelRect board;
    };
    // In 1000 by 960 the height limits the board: 960 * 9 / 16 = 540 wide, leaving (1000 - 540) /
    // 2 = 230 at each side. In 360 by 360 the width of 202.5 becomes 203 and the margin of 78.5
    // becomes 78.
    const Case cases[] = {{540, 960, {0, 0, 540, 960}}, {1000, 960, {230, 0, 540, 960}}, {540, 1200, {0, 120, 540, 960}},
                          {360, 360, {78, 0, 203, 360}}};
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window->id());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_SetWindowSize(sdlWindow, c.w, c.h);
        window->refreshLayout();
        const sdl::PixelRect b = window->board();
        EXPECT_EQ(b.x, c.board.x);
        EXPECT_EQ(b.y, c.board.y);
        EXPECT_EQ(b.w, c.board.w);
        EXPECT_EQ(b.h, c.board.h);
        EXPECT_EQ(engine.screen().width(), c.board.w);
        EXPECT_EQ(engine.screen().height(), c.board.h);
        // Screen y grows upward, so the board's top edge lies at its height, not at 0.
        const Vec2 corner = window->windowToScreen(static_cast<float>(c.board.x), static_cast<float>(c.board.y));
        EXPECT_NEAR(corner.x, 0, 1e-3f);
        EXPECT_NEAR(corner.y, static_cast<float>(c.board.h), 1e-3f) << "the board's top-left corner";
        EXPECT_FALSE(window->onBoard(window->windowToScreen(static_cast<float>(c.board.x) - 1, 10)));
    }
}

