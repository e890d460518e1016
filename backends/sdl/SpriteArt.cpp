#include "backends/sdl/SpriteArt.h"

#include <map>
#include <string>

#include "backends/sdl/BoardArt.h"
#include "backends/sdl/ControlArt.h"
#include "backends/sdl/GlyphArt.h"
#include "backends/sdl/MenuArt.h"
#include "backends/sdl/StarArt.h"
#include "backends/sdl/TileArt.h"
#include "backends/sdl/WordArt.h"

namespace quartet::sdl {

namespace {

// The painters of each kind of picture are in a file of their own (TileArt, BoardArt, StarArt,
// ControlArt, WordArt, GlyphArt, MenuArt); this table says which paints what.
using namespace art;

using Paint = void (*)(Bitmap&);
using Lettering = void (*)(Bitmap&, TextRasterizer&);

// The largest side of a picture that is not soft: the art sets no limit of its own.
constexpr int NO_PAINT_LIMIT = 1 << 30;

// How a picture's painted pixels meet the size it is shown at.
enum class Sizing {
    Exact,      // painted at every size it is shown at
    Stretched,  // painted once and drawn at any size
    Soft,       // no edges worth keeping sharp: painted no larger than SOFT_PAINT_LIMIT and stretched
};

// Everything the art knows of one picture: its tinted body, words set over it, the white light laid
// over both and how far down that reaches, how it blends, how it meets its size and who fills it.
struct Look {
    Paint body = nullptr;
    Paint shine = nullptr;
    Lettering lettering = nullptr;
    float shineDepth = 1;
    Blend blend = Blend::Normal;
    Sizing sizing = Sizing::Exact;
    Fill fill = Fill::Painted;
};

// Every picture drawn by code, by the name its sprite carries.
const std::map<std::string, Look, std::less<>>& looks() {
    static const std::map<std::string, Look, std::less<>> table{
        {"background_gradient", {.fill = Fill::Gradient}},
        {"background_plain", {.fill = Fill::Flat}},
        {"tile_short", {.body = shortTile, .shine = tileShine, .shineDepth = SpriteArt::TILE_SHINE_DEPTH}},
        {"tile_start", {.body = startTile, .shine = tileShine, .shineDepth = SpriteArt::TILE_SHINE_DEPTH}},
        {"tile_long_head", {.body = longHead}},
        {"tile_long_track", {.body = longTrack}},
        {"tile_long_end", {.body = longEnd}},
        {"tile_long_glow", {.body = longGlow, .blend = Blend::Additive}},
        {"tile_long_cap", {.body = longCap, .blend = Blend::Additive}},
        {"tile_long_fill", {.body = holdFill}},
        {"hold_marker", {.body = holdMarker}},
        {"lane_line", {.body = laneLine}},
        {"hit_line", {.body = hitLine, .blend = Blend::Additive}},
        {"gem", {.body = gem, .shine = gemShine}},
        {"star", {.body = star, .shine = starShine}},
        {"judgement_good", {.lettering = judgementWord<0>}},
        {"judgement_great", {.lettering = judgementWord<1>}},
        {"judgement_perfect", {.lettering = judgementWord<2>}},
        {"panel", {.body = roundedPanel}},
        {"button", {.body = button, .shine = buttonShine}},
        {"bar_frame", {.body = [](Bitmap& b) { bar(b, false); }}},
        {"slider_track", {.body = [](Bitmap& b) { bar(b, false); }}},
        {"bar_fill", {.body = [](Bitmap& b) { bar(b, true); }, .shine = barShine}},
        {SpriteArt::SLIDER_KNOB, {.body = knob}},
        {SpriteArt::AD_CARD_GROUND, {.body = scrim, .sizing = Sizing::Stretched}},
        {SpriteArt::AD_CARD_CLOSE, {.body = glyphDisc<closeGlyph>, .shine = glyphDiscShine<closeGlyph>}},
        {SpriteArt::PARTICLE, {.body = particle, .sizing = Sizing::Stretched}},
        {"rays", {.body = rays, .sizing = Sizing::Soft}},
        {"stars_1", {.body = starRow<1>, .shine = starRowShine<1>}},
        {"stars_2", {.body = starRow<2>, .shine = starRowShine<2>}},
        {"stars_3", {.body = starRow<3>, .shine = starRowShine<3>}},
        {"badge_new", {.body = button, .shine = buttonShine, .lettering = newLettering}},
        {"check", {.body = glyphDisc<checkGlyph>, .shine = glyphDiscShine<checkGlyph>}},
        {"plate", {.body = plate}},
        {"line", {.body = fadedLine}},
        {"lock", {.body = lock}},
        {"heart_outline", {.body = heartOutline}},
        {"heart_filled", {.body = heartFilled, .shine = heartShine}},
        {"play", {.body = glyphDisc<playGlyph>, .shine = glyphDiscShine<playGlyph>}},
        {"preview", {.body = glyphDisc<previewGlyph>, .shine = glyphDiscShine<previewGlyph>}},
        {"preview_stop", {.body = glyphDisc<stopGlyph>, .shine = glyphDiscShine<stopGlyph>}},
        {"pill", {.body = capsuleBody, .shine = capsuleShine}},
        {"row", {.body = row}},
        {"icon_frame", {.body = iconFrame}},
        {"spinner", {.body = spinner}},
        {"close", {.body = glyphDisc<closeGlyph>, .shine = glyphDiscShine<closeGlyph>}},
        {"ad", {.body = ad}},
        {"logo", {.body = logo, .shine = logoShine}},
        {"gem_small", {.body = gem, .shine = gemShine}},
        {"scrim", {.body = scrim}},
        {"info", {.body = glyphDisc<infoGlyph>, .shine = glyphDiscShine<infoGlyph>}},
        {"gear", {.body = glyphDisc<gearGlyph>, .shine = glyphDiscShine<gearGlyph>}},
        {"badge_easy", {.body = difficultyBadge<0>, .shine = capsuleShine}},
        {"badge_medium", {.body = difficultyBadge<1>, .shine = capsuleShine}},
        {"badge_hard", {.body = difficultyBadge<2>, .shine = capsuleShine}},
    };
    return table;
}

// The named picture's look; nullptr for a name the art does not know.
const Look* lookOf(std::string_view name) {
    const auto found = looks().find(name);
    return found != looks().end() ? &found->second : nullptr;
}

}  // namespace

bool SpriteArt::knows(std::string_view name) { return lookOf(name) != nullptr; }

Bitmap SpriteArt::paint(std::string_view name, int width, int height, TextRasterizer& text) {
    Bitmap b(width, height);
    const Look* look = lookOf(name);
    if (!look) {
        plainBox(b);
        return b;
    }
    if (look->body) look->body(b);
    if (look->lettering) look->lettering(b, text);
    return b;
}

bool SpriteArt::hasShine(std::string_view name) {
    const Look* look = lookOf(name);
    return look && look->shine;
}

Bitmap SpriteArt::paintShine(std::string_view name, int width, int height) {
    Bitmap b(width, height);
    if (const Look* look = lookOf(name); look && look->shine) look->shine(b);
    return b;
}

float SpriteArt::shineDepth(std::string_view name) {
    const Look* look = lookOf(name);
    return look ? look->shineDepth : 1.0f;
}

bool SpriteArt::drawnScaled(std::string_view name) {
    const Look* look = lookOf(name);
    return look && look->sizing != Sizing::Exact;
}

int SpriteArt::largestPaint(std::string_view name) {
    const Look* look = lookOf(name);
    return look && look->sizing == Sizing::Soft ? SOFT_PAINT_LIMIT : NO_PAINT_LIMIT;
}

Blend SpriteArt::blendOf(std::string_view name) {
    const Look* look = lookOf(name);
    return look ? look->blend : Blend::Normal;
}

Fill SpriteArt::fillOf(std::string_view name) {
    const Look* look = lookOf(name);
    return look ? look->fill : Fill::Painted;
}

}  // namespace quartet::sdl
