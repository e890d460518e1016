#pragma once
// The full-screen card the desktop shows for an advertisement that the ad service leaves to the
// front end (the local one): "Advertisement", what kind it is, the seconds left and, once the ad
// may be closed, a close control. The card is drawn over everything and takes every press while
// it shows: the close control closes the ad, a press elsewhere counts as a click on it.
#include <optional>
#include <string>

#include "backends/sdl/CanvasDrawer.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/services/AdService.h"

namespace quartet::sdl {

class AdCard {
public:
    /// The words at the head of the card.
    static constexpr const char* TITLE = "Advertisement";

    /// What the card shows, laid out on a board of a size in pixels (y down).
    struct Look {
        CanvasDrawer::Box ground;     // the whole board
        CanvasDrawer::Box title;      // TITLE
        CanvasDrawer::Box note;       // what kind of advertisement it is
        CanvasDrawer::Box countdown;  // the seconds left
        CanvasDrawer::Box hint;       // that a press opens the advertiser
        CanvasDrawer::Box close;      // the close control, drawn only when the ad is closable
        std::string noteText;
        std::string countdownText;
        bool closable = false;
        float unit = 1;  // board pixels per unit of a 1080-wide reference layout
    };

    /// The card for the service's shown advertisement, if it has one for the front end to draw.
    static std::optional<Look> lookOf(const engine::AdService& ads, const engine::Screen& screen);
    /// Draws the card over what is drawn so far, when the service shows an advertisement.
    static void draw(const engine::AdService& ads, const engine::Screen& screen, CanvasDrawer& drawer);
    /// A press at a screen point (origin bottom-left): true when the card took it.
    static bool press(engine::AdService& ads, const engine::Screen& screen, engine::Vec2 at);
};

}  // namespace quartet::sdl
