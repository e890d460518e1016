#pragma once
// The board's own pictures besides its tiles: the lane lines, the hit line, the gem and the
// particles' dot.
#include "backends/sdl/Bitmap.h"

namespace quartet::sdl::art {

void laneLine(Bitmap& b);
/// A bright thread across the board in a soft glow, brightest in the lanes and fading at the sides.
void hitLine(Bitmap& b);
void gem(Bitmap& b);
void gemShine(Bitmap& b);
/// A bright core over most of the picture and a glow at its rim.
void particle(Bitmap& b);

}  // namespace quartet::sdl::art
