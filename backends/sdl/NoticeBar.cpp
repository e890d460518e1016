#include "backends/sdl/NoticeBar.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/SpriteArt.h"

namespace quartet::sdl {

namespace {

constexpr float REFERENCE_WIDTH = 1080;
constexpr float REFERENCE_ASPECT = 9.0f / 16.0f;  // a board wider than this is laid out by its height
constexpr float LINE_HEIGHT = 70;                 // reference pixels per notice
constexpr float TEXT_SIZE = 40;
constexpr float MARGIN = 20;
// The plain ground the ad card is drawn on, tinted a dark red: the band warns.
const engine::Color GROUND{0.45f, 0.07f, 0.07f, 0.92f};
const engine::Color INK{1, 1, 1, 1};

}  // namespace

NoticeBar::Look NoticeBar::lookOf(const engine::Notices& notices, const engine::Screen& screen) {
    const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    const float unit = std::min(w, h * REFERENCE_ASPECT) / REFERENCE_WIDTH;
    Look look;
    look.textPixels = std::max(1, static_cast<int>(std::lround(TEXT_SIZE * unit)));
    float y = 0;
    for (std::string& text : notices.texts()) {
        look.lines.push_back({std::move(text), {MARGIN * unit, y, w - MARGIN * unit, y + LINE_HEIGHT * unit}});
        y += LINE_HEIGHT * unit;
    }
    look.ground = {0, 0, w, y};
    return look;
}

void NoticeBar::draw(const engine::Notices& notices, const engine::Screen& screen, CanvasDrawer& drawer) {
    const Look look = lookOf(notices, screen);
    if (look.lines.empty()) return;
    drawer.drawPicture(SpriteArt::AD_CARD_GROUND, look.ground, GROUND);
    for (const Line& line : look.lines) drawer.drawWords(line.text, look.textPixels, false, line.box, INK);
}

}  // namespace quartet::sdl
