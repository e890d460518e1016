#pragma once
// The stars: one star, and the result's row of three slots with one, two or three of them earned.
#include "backends/sdl/Bitmap.h"

namespace quartet::sdl::art {

void star(Bitmap& b);
void starShine(Bitmap& b);
template <int FILLED>
void starRow(Bitmap& b);
/// The glint of each earned star, kept on the star so that it does not haze the badge behind.
template <int FILLED>
void starRowShine(Bitmap& b);

}  // namespace quartet::sdl::art
