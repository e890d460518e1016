#pragma once
// The settings panel of the menu: the two volumes, the offset and its calibration, the lane keys,
// strict taps, the scroll speed, the board's timing words and hit-error bar, the question before an
// unlock, and vibration (phones only). It lives on an object that is always there, so the
// stored settings are applied at start-up; it shows each value where SettingsPanelLayout says.
// Rebinding a lane waits for the next key that types a character (a letter, a digit, a punctuation
// mark or Space) and names it; a key bound to another lane is refused with a message; the back key
// cancels the wait.
#include <string>

#include "engine/core/Component.h"

namespace quartet {

class SettingsScreen : public engine::Component {
public:
    static inline SettingsScreen* instance = nullptr;  // set in awake, cleared when this one is destroyed

    static constexpr int VOLUME_STEP = 10;  // percent per press of − or +
    static constexpr int OFFSET_STEP_MS = 5;
    static constexpr int SCROLL_SPEED_STEP = 10;  // percent per press of − or +

    engine::ObjectRef panel;             // the settings panel, laid out as SettingsPanelLayout says
    engine::ObjectRef calibrationPanel;  // the calibration screen, opened over the panel
    float vibrationRowHeight = 0;        // scene: how much of the card's height the vibration row takes

    void awake() override;
    void update() override;

    /// Shows the panel with the current values.
    void Open();
    /// Hides the panel (and the calibration over it), ending a rebind.
    void Close();
    /// The back key: ends a rebind, else closes the calibration, else the panel; false when nothing was open.
    bool Back();

    /// Music volume one step down or up.
    void MusicDown();
    void MusicUp();
    /// Effects volume one step down or up.
    void EffectsDown();
    void EffectsUp();
    /// Offset one step down or up.
    void OffsetDown();
    void OffsetUp();
    /// Opens the calibration screen.
    void Calibrate();
    /// Waits for the next key to bind to a lane (0 is the leftmost).
    void BindLane(int lane);
    /// Strict taps on or off.
    void ToggleStrictTaps();
    /// Scroll speed one step down or up.
    void ScrollSpeedDown();
    void ScrollSpeedUp();
    /// The board's "early" and "late" on or off.
    void ToggleTimingWords();
    /// The board's hit-error bar on or off.
    void ToggleErrorBar();
    /// The question before an unlock on or off.
    void ToggleConfirmUnlocks();
    /// Vibration on or off.
    void ToggleVibration();

    /// Shows every value again, as stored.
    void refresh();
    /// The lane waiting for its key, or -1.
    int bindingLane() const { return bindingLane_; }

private:
    void bindKey(char key);
    void showMessage(const std::string& message);

    void fitCard(bool withVibration);

    int bindingLane_ = -1;
    std::string message_;
    float fullCardHeight_ = -1;  // the card's height as built, with every row
};

}  // namespace quartet
