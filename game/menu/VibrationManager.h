#pragma once
// The game's front to the phone's haptics; silent while the player has vibration off.
#include "engine/core/Component.h"
#include "engine/services/Haptics.h"

namespace quartet {

class VibrationManager : public engine::Component {
public:
    static inline VibrationManager* instance = nullptr;  // set in awake, cleared when this one is destroyed

    void awake() override;

    /// One haptic pulse of the given type.
    void HapticVibration(engine::HapticType type);
    /// One plain device vibration.
    void Vibrate();
};

}  // namespace quartet
