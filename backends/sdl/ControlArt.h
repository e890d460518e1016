#pragma once
// The interface's surfaces and controls: panels, buttons, bars and their knob, plates, lines,
// capsules and the difficulty badges, the song row and the icon's frame, the scrim, and the plain
// rounded box of a name the art does not know.
#include "backends/sdl/ArtShapes.h"

namespace quartet::sdl::art {

void roundedPanel(Bitmap& b);
/// The button's body above its shadow; a square button is round, a tall one stands upright, whole.
Box buttonBody(float w, float h);
void button(Bitmap& b);
void buttonShine(Bitmap& b);
void bar(Bitmap& b, bool shaded);
void barShine(Bitmap& b);
void knob(Bitmap& b);
void plainBox(Bitmap& b);
void plate(Bitmap& b);
void fadedLine(Bitmap& b);
void capsuleBody(Bitmap& b);
void capsuleShine(Bitmap& b);
template <int KIND>
void difficultyBadge(Bitmap& b);
void row(Bitmap& b);
void iconFrame(Bitmap& b);
void scrim(Bitmap& b);

}  // namespace quartet::sdl::art
