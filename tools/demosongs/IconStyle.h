#pragma once
// How a song's icon looks: the two ends of its gradient and the motif drawn over it.
#include "engine/render/Color.h"

namespace quartet::demosongs {

/// The shape drawn in the middle of an icon.
enum class IconMotif { Sun, Star, Bells, Leaves, Note, Waves };

/// A vertical gradient from top to bottom with a light motif over it.
struct IconStyle {
    engine::Color top;
    engine::Color bottom;
    IconMotif motif = IconMotif::Note;
};

}  // namespace quartet::demosongs
