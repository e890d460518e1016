/*
 * Looks the box up on each call and keeps no pointer.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace quartet::engine {

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

}  // namespace quartet::engine
