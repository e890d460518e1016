/*
 * Writes text to an object's Text, if both are there.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"

namespace quartet::engine {

void setText(GameObject* object, const std::string& text) {
    if (auto* t = object ? object->getComponent<Text>() : nullptr) t->text = text;
}

}  // namespace quartet::engine
