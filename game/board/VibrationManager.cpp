/*
 * Binds the shared instance on awake and passes each pulse or vibration request straight to the
 * engine's haptics.
 */
#include "game/board/VibrationManager.h"

#include "engine/core/Engine.h"

namespace quartet {

void VibrationManager::awake() { bindInstance(instance); }

void VibrationManager::HapticVibration(engine::HapticType type) { engine::engine().haptics().pulse(type); }

void VibrationManager::Vibrate() { engine::engine().haptics().vibrate(); }

}  // namespace quartet
