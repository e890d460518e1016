#pragma once
// The band across the top of the board that shows the engine's notices (progress that cannot be
// saved), one line each, over the game and its interface; it takes no presses.
#include <string>
#include <vector>

#include "backends/sdl/CanvasDrawer.h"
#include "engine/core/Notices.h"
#include "engine/core/Screen.h"

namespace quartet::sdl {

class NoticeBar {
public:
    /// One notice as drawn: its words and the box of its line (board pixels, y down).
    struct Line {
        std::string text;
        CanvasDrawer::Box box;
    };
    /// What the band shows on a board of a size in pixels.
    struct Look {
        CanvasDrawer::Box ground;  // the band behind the lines
        std::vector<Line> lines;
        int textPixels = 1;
    };

    /// The band for the notices that stand, laid out on the screen; no lines when none stands.
    static Look lookOf(const engine::Notices& notices, const engine::Screen& screen);
    /// Draws the band over what is drawn so far, when a notice stands.
    static void draw(const engine::Notices& notices, const engine::Screen& screen, CanvasDrawer& drawer);
};

}  // namespace quartet::sdl
