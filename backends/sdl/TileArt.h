#pragma once
// The tiles: a short tile, the start tile, a long tile's head, middle and top pieces, the light
// over them and the hold's fill and marker. A tile is drawn light and its theme tints it; its pieces
// run square past their joined ends, so stacked pieces meet without a seam.
#include "backends/sdl/Bitmap.h"

namespace quartet::sdl::art {

/// The light a lone tile catches, in white: a rim along its upper edge and a gloss over its top.
void tileShine(Bitmap& b);
void shortTile(Bitmap& b);
void startTile(Bitmap& b);
void longHead(Bitmap& b);
void longTrack(Bitmap& b);
void longEnd(Bitmap& b);
/// Light along the groove and around the ring: drawn added over the head.
void longGlow(Bitmap& b);
void longCap(Bitmap& b);
void holdFill(Bitmap& b);
void holdMarker(Bitmap& b);

}  // namespace quartet::sdl::art
