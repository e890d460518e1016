#pragma once
// One element of a panel or prototype that a scene builder makes in code and other code reads:
// the name the builder gives it and its path of child positions below the layout's root. Each
// layout header lists its elements once; the builder names them from it, the components and the
// game sim find them through it, and a test checks every name sits at its path.
#include "engine/core/ChildPath.h"

namespace quartet {

struct LayoutElement {
    const char* name;
    engine::ChildPath path;
};

}  // namespace quartet
