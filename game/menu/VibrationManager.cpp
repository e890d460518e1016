/*
 * Passes haptic requests to the engine, reading the player's vibration setting at each call, so a
 * change applies from the next request.
 */
#include "game/menu/VibrationManager.h"

#include "engine/core/Engine.h"
#include "game/menu/PlayerSettings.h"

namespace quartet {

void VibrationManager::awake() { bindInstance(instance); }

void VibrationManager::HapticVibration(engine::HapticType type) {
    if (PlayerSettings::vibration()) engine::engine().haptics().pulse(type);
}

void VibrationManager::Vibrate() {
    if (PlayerSettings::vibration()) engine::engine().haptics().vibrate();
}

}  // namespace quartet
