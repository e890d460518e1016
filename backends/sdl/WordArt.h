#pragma once
// The words set over pictures: the board's judgement words (Good, Great, Perfect) and the
// lettering of the "new" badge, sized to fit with the text rasterizer.
#include "backends/sdl/Bitmap.h"
#include "backends/sdl/TextRasterizer.h"

namespace quartet::sdl::art {

template <int KIND>
void judgementWord(Bitmap& b, TextRasterizer& text);
/// The word on the "new" badge, written dark into the badge's body with a light line under it.
void newLettering(Bitmap& b, TextRasterizer& text);

}  // namespace quartet::sdl::art
