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

enum class Element { RowPlay = 0, StartTile = 1, DeclineRevive = 2, ResultReplay = 3 };

std::optional<engine::Vec2> pointOf(int element, int index) {
    switch (static_cast<Element>(element)) {
        case Element::RowPlay: return screenPoints::rowPlay(index);
        case Element::StartTile: return screenPoints::startTile();
        case Element::DeclineRevive: return screenPoints::declineRevive();
        case Element::ResultReplay: return screenPoints::resultReplay();
    }
    return std::nullopt;
}

}  // namespace

void startAutoplayIfAsked(engine::Engine& engine) {
    const int asked = autoplayAsked();
    if (asked == NOT_ASKED) return;
    if (asked == NOT_A_COUNT) engine.log().warning("?autoplay= takes a number of tiles; the autoplay player takes every tile");
    AutoPlay& player = engine.createObject("Autoplay").addComponent<AutoPlay>();
    if (asked >= 0) player.tileLimit = asked;
}

}  // namespace quartet::web

extern "C" {

// The screen point of an element (see pointOf), NaN while it is not shown.
EMSCRIPTEN_KEEPALIVE double quartet_point_x(int element, int index) {
    const auto point = quartet::web::pointOf(element, index);
    return point ? point->x : std::nan("");
}

EMSCRIPTEN_KEEPALIVE double quartet_point_y(int element, int index) {
    const auto point = quartet::web::pointOf(element, index);
    return point ? point->y : std::nan("");
}
}
