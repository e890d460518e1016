#pragma once
// Clips its element's descendants to the element's screen box: they are drawn, and hit by
// pointers, only inside it (a scrolling list's viewport). Masks nest: a descendant of two masks
// is clipped to both boxes.
#include "engine/core/Component.h"

namespace quartet::engine {

class RectMask2D : public Component {};

}  // namespace quartet::engine
