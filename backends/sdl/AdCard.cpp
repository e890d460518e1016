/*
 * Lays out, draws and hit-tests the advertisement card without keeping any state. Drawing and
 * pressing both derive the same layout from the ad service and the screen size, so the close
 * control is pressed where it is drawn. When the service has no ad to show, there is no layout,
 * nothing is drawn and the press is left to the caller.
 */
#include "backends/sdl/AdCard.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/SpriteArt.h"

namespace quartet::sdl {

using engine::Color;
using Box = CanvasDrawer::Box;

namespace {

constexpr float REFERENCE_WIDTH = 1080;
constexpr float REFERENCE_ASPECT = 9.0f / 16.0f;  // a board wider than this is laid out by its height
const Color GROUND{0.07f, 0.08f, 0.15f, 1};
const Color INK{1, 1, 1, 1};
const Color QUIET_INK{0.78f, 0.8f, 0.88f, 1};
const Color COUNT_INK{1, 0.82f, 0.3f, 1};

// A box of a size around a centre.
Box around(float cx, float cy, float w, float h) { return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2}; }

const char* noteOf(engine::AdFormat format) {
    switch (format) {
        case engine::AdFormat::Rewarded: return "Watch to the end for your reward";
        case engine::AdFormat::AppOpen: return "Your game opens after this";
        default: return "Your game goes on after this";
    }
}

bool inside(const Box& b, float x, float y) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; }

// At least 1, so a tiny board never asks for a zero text size.
int pixels(float size, float unit) { return std::max(1, static_cast<int>(std::lround(size * unit))); }

}  // namespace

std::optional<AdCard::Look> AdCard::lookOf(const engine::AdService& ads, const engine::Screen& screen) {
    const std::optional<engine::ShownAd> shown = ads.shownAd();
    if (!shown) return std::nullopt;
    const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    Look look;
    // A 1080 by 1920 board gives a unit of 1; a 1920 by 1080 one is limited by its height, 607.5 /
    // 1080 = 0.5625.
    look.unit = std::min(w, h * REFERENCE_ASPECT) / REFERENCE_WIDTH;
    const float u = look.unit, cx = w / 2;
    look.ground = {0, 0, w, h};
    look.title = around(cx, 0.36f * h, 1000 * u, 120 * u);
    look.note = around(cx, 0.36f * h + 110 * u, 900 * u, 70 * u);
    look.countdown = around(cx, 0.52f * h, 600 * u, 200 * u);
    look.hint = around(cx, 0.8f * h, 900 * u, 60 * u);
    look.close = around(w - 100 * u, 100 * u, 120 * u, 120 * u);
    look.noteText = noteOf(shown->format);
    // Rounds up, so 4.2 seconds left reads "5 s" and "0 s" appears only when the time is
    // practically over.
    look.countdownText = std::to_string(static_cast<int>(std::ceil(shown->secondsLeft - 1e-6))) + " s";
    look.closable = shown->closable;
    return look;
}

void AdCard::draw(const engine::AdService& ads, const engine::Screen& screen, CanvasDrawer& drawer) {
    const std::optional<Look> look = lookOf(ads, screen);
    if (!look) return;
    const float u = look->unit;
    // The ground goes first because the later pieces are painted over it.
    drawer.drawPicture(SpriteArt::AD_CARD_GROUND, look->ground, GROUND);
    drawer.drawWords(TITLE, pixels(96, u), true, look->title, INK);
    drawer.drawWords(look->noteText, pixels(44, u), false, look->note, QUIET_INK);
    drawer.drawWords(look->countdownText, pixels(150, u), true, look->countdown, COUNT_INK);
    drawer.drawWords("Tap the card to visit the advertiser", pixels(38, u), false, look->hint, QUIET_INK);
    if (look->closable) drawer.drawPicture(SpriteArt::AD_CARD_CLOSE, look->close, INK);
}

bool AdCard::press(engine::AdService& ads, const engine::Screen& screen, engine::Vec2 at) {
    const std::optional<Look> look = lookOf(ads, screen);
    if (!look) return false;
    // Presses count y from the bottom and the layout from the top: on a board 1920 high, 1900
    // becomes 20.
    const float x = at.x, y = static_cast<float>(screen.height()) - at.y;
    // Until the ad is closable, a press in that corner counts as a click like any other.
    if (look->closable && inside(look->close, x, y)) ads.closeShownAd();
    else ads.clickShownAd();
    return true;
}

}  // namespace quartet::sdl
