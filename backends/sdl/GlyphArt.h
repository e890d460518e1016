#pragma once
// The round buttons: a raised disc with a glyph cut through it (check, close, play, preview,
// stop, info, gear), and the light over the disc.
#include "backends/sdl/ArtShapes.h"

namespace quartet::sdl::art {

// A raised disc with a glyph cut through it, so what lies behind shows in the glyph's shape.
// A glyph is laid out once for its square and then asked for its distance at every pixel.
using Glyph = Shape (*)(Square);
template <Glyph GLYPH>
void glyphDisc(Bitmap& b);
template <Glyph GLYPH>
void glyphDiscShine(Bitmap& b);
Shape checkGlyph(Square q);
Shape closeGlyph(Square q);
Shape playGlyph(Square q);
/// A loudspeaker with two sound waves coming from it.
Shape previewGlyph(Square q);
/// A stop sign: a square with softened corners.
Shape stopGlyph(Square q);
/// A small letter i: its dot above a rounded stem.
Shape infoGlyph(Square q);
/// A cog for the settings: a wheel of eight teeth around a hole.
Shape gearGlyph(Square q);

}  // namespace quartet::sdl::art
