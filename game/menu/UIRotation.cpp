/*
 * Adds to its own angle and writes that as the whole rotation, so a turn made elsewhere is
 * overwritten while canRotate is on.
 */
#include "game/menu/UIRotation.h"

#include "engine/core/Engine.h"

namespace quartet {

void UIRotation::update() {
    if (!canRotate) return;
    rotateAngle += rotationDirection * rotationSpeed * engine::time().deltaTime();
    transform().setRotation(rotateAngle);
}

}  // namespace quartet
