#pragma once
// The settings panel and the calibration screen of the menu: the card of setting rows and the
// calibration card at the positions SettingsPanelLayout and CalibrationPanelLayout name, with the
// settings screen on an object of its own that is always there.
#include "engine/core/GameObject.h"

namespace quartet {

class SettingsScreen;

class SettingsPanel {
public:
    /// Builds both panels under a canvas, hidden, and returns the settings screen that runs them.
    static SettingsScreen& build(engine::Transform& canvas);
};

}  // namespace quartet
