#pragma once
// The menu's emblems: the result's rays, the lock, the favourite's hearts, the loading spinner,
// the video button's camera and the game's logo.
#include "backends/sdl/Bitmap.h"

namespace quartet::sdl::art {

void rays(Bitmap& b);
void lock(Bitmap& b);
void heartOutline(Bitmap& b);
void heartFilled(Bitmap& b);
/// The gloss over the heart and a bright highlight on its left lobe.
void heartShine(Bitmap& b);
/// Three quarters of a thick ring whose tail thins and fades; the game turns it.
void spinner(Bitmap& b);
/// A film camera seen from the side: a rounded body with two reels on top and a lens widening to
/// the right, so the video button reads as a camera and never as the play sign.
void ad(Bitmap& b);
void logo(Bitmap& b);
/// The gloss over the top of each lane and of the note.
void logoShine(Bitmap& b);

}  // namespace quartet::sdl::art
