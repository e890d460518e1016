#pragma once
// The pictures behind sprite names, drawn by code at the pixel size they are shown at. A body is
// light on transparent so the renderer's tint gives it its colour (shading is grey, shadows
// black); the light it catches is a second picture in white, laid over the tinted body untinted,
// since a tint can only darken. Every picture's properties sit in one table by name; a name the
// art does not know gets a plain rounded box.
#include <string_view>

#include "backends/sdl/Bitmap.h"
#include "backends/sdl/TextRasterizer.h"

namespace quartet::sdl {

/// How a picture is laid over what is drawn before it.
enum class Blend { Normal, Additive };

/// Who fills a picture's box: the art paints it, or the world drawer fills it from its tint.
enum class Fill { Painted, Gradient, Flat };

class SpriteArt {
public:
    /// The soft round dot each particle is drawn with.
    static constexpr const char* PARTICLE = "particle";
    /// The knob drawn on a slider that has no handle of its own.
    static constexpr const char* SLIDER_KNOB = "slider_knob";
    /// The plain ground of the advertisement card, filling the board.
    static constexpr const char* AD_CARD_GROUND = "ad_card_ground";
    /// The advertisement card's close control.
    static constexpr const char* AD_CARD_CLOSE = "ad_card_close";
    /// A tile's light falls on its upper part only, so only that much of it is drawn.
    static constexpr float TILE_SHINE_DEPTH = 0.5f;
    /// Soft pictures are painted no larger than this and drawn scaled up: painting a large one
    /// would stall the frame that first shows it.
    static constexpr int SOFT_PAINT_LIMIT = 256;

    /// True when the art knows the named picture.
    static bool knows(std::string_view name);
    /// Paints the named picture at width × height pixels; words are set with the rasterizer.
    static Bitmap paint(std::string_view name, int width, int height, TextRasterizer& text);
    /// True when the named picture has light of its own to lay over its body.
    static bool hasShine(std::string_view name);
    /// Paints the named picture's light, white on transparent, at width × height pixels.
    static Bitmap paintShine(std::string_view name, int width, int height);
    /// How far down from its top the named picture's light reaches, as a fraction of its height.
    static float shineDepth(std::string_view name);
    /// True when the named picture is drawn at other sizes than it was painted at (particles, soft pictures).
    static bool drawnScaled(std::string_view name);
    /// The largest side the named picture is painted at.
    static int largestPaint(std::string_view name);
    /// How the named picture blends: glows add light, everything else is laid over.
    static Blend blendOf(std::string_view name);
    /// Who fills the named picture's box.
    static Fill fillOf(std::string_view name);
};

}  // namespace quartet::sdl
