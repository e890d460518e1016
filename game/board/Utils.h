#pragma once
// Small helpers of the board's touch handling.
#include "engine/core/Math.h"

namespace quartet {

class Utils {
public:
    /// True when an interface element lies under the screen position; false without an event system.
    static bool IsPointerOverUIObject(engine::Vec2 screenPos);
};

}  // namespace quartet
