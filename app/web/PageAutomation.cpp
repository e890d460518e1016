#include "app/web/PageAutomation.h"

#include <emscripten.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/sim/AutoPlay.h"
#include "app/sim/ScreenPoints.h"

namespace quartet::web {

namespace {

// What the page's address asks: -2 no autoplay, -1 (?autoplay) every tile, N (?autoplay=N) the
// first N tiles, -3 something that is not a count.
constexpr int NOT_ASKED = -2;
constexpr int NOT_A_COUNT = -3;

EM_JS(int, autoplayAsked, (), {
    var query = new URLSearchParams(location.search);
    if (!query.has("autoplay")) return -2;
    var value = query.get("autoplay");
    if (value.length == 0) return -1;
    var count = Number(value);
    return Number.isInteger(count) && count >= 0 && count <= 1000000 ? count : -3;
});

enum class Element { RowPlay = 0, StartTile = 1, DeclineRevive = 2, ResultReplay = 3, MySongsTab = 4, AddSong = 5, MySongPlay = 6, SearchField = 7 };

const sdl::Window* boardWindow = nullptr;

std::optional<engine::Vec2> screenPointOf(int element, int index) {
    switch (static_cast<Element>(element)) {
        case Element::RowPlay: return screenPoints::rowPlay(index);
        case Element::StartTile: return screenPoints::startTile();
        case Element::DeclineRevive: return screenPoints::declineRevive();
        case Element::ResultReplay: return screenPoints::resultReplay();
        case Element::MySongsTab: return screenPoints::mySongsTab();
        case Element::AddSong: return screenPoints::addSong();
        case Element::MySongPlay: return screenPoints::mySongPlay(index);
        case Element::SearchField: return screenPoints::searchField();
    }
    return std::nullopt;
}

// The element's point in the canvas's pixels, y down from its top left: the screen is the board's
// box in it, with its origin at the box's bottom left.
std::optional<engine::Vec2> canvasPointOf(int element, int index) {
    const auto screen = screenPointOf(element, index);
    if (!screen || !boardWindow) return std::nullopt;
    const sdl::PixelRect board = boardWindow->board();
    return engine::Vec2{static_cast<float>(board.x) + screen->x, static_cast<float>(board.y + board.h) - screen->y};
}

}  // namespace

void startAutoplayIfAsked(engine::Engine& engine) {
    const int asked = autoplayAsked();
    if (asked == NOT_ASKED) return;
    if (asked == NOT_A_COUNT) engine.log().warning("?autoplay= takes a number of tiles; the autoplay player takes every tile");
    AutoPlay& player = engine.createObject("Autoplay").addComponent<AutoPlay>();
    if (asked >= 0) player.tileLimit = asked;
}

void answerTouchPoints(const sdl::Window& window) { boardWindow = &window; }

}  // namespace quartet::web

extern "C" {

// An element's point on the canvas (see canvasPointOf), NaN while it is not shown.
EMSCRIPTEN_KEEPALIVE double quartet_point_x(int element, int index) {
    const auto point = quartet::web::canvasPointOf(element, index);
    return point ? point->x : std::nan("");
}

EMSCRIPTEN_KEEPALIVE double quartet_point_y(int element, int index) {
    const auto point = quartet::web::canvasPointOf(element, index);
    return point ? point->y : std::nan("");
}
}
