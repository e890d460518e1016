#pragma once
// Draws a song icon by code: the style's gradient, a soft glow, and its motif in white with a shadow.
#include "tools/demosongs/IconStyle.h"
#include "tools/demosongs/RgbaImage.h"

namespace quartet::demosongs {

class IconPainter {
public:
    /// Icons are square, this many pixels a side.
    static constexpr int SIZE = 256;

    /// The icon of a style, opaque, with anti-aliased edges.
    static RgbaImage paint(const IconStyle& style);
};

}  // namespace quartet::demosongs
