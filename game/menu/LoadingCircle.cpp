/*
 * Adds speed times the frame's seconds to the current angle, so the turning rate does not depend
 * on the frame rate.
 */
#include "game/menu/LoadingCircle.h"

#include "engine/core/Engine.h"

namespace quartet {

void LoadingCircle::update() { transform().setLocalRotation(transform().localRotation() + speed * engine::time().deltaTime()); }

}  // namespace quartet
