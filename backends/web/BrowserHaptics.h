#pragma once
// The phone's vibration through the browser (navigator.vibrate): a short buzz for a pulse of any
// kind, a long one for a plain vibration. A browser without it (iPhones, computers) feels nothing.
#include "engine/services/Haptics.h"

namespace quartet::web {

class BrowserHaptics : public engine::Haptics {
public:
    /// Milliseconds of a pulse and of a plain vibration.
    static constexpr int PULSE_MS = 15;
    static constexpr int VIBRATION_MS = 400;

    void pulse(engine::HapticType type) override;
    void vibrate() override;
};

}  // namespace quartet::web
