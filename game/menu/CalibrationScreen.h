#pragma once
// The calibration screen: plays the click track and times the player's taps on it (any lane key,
// the mouse or a finger, anywhere but on a button), then shows the suggested offset and its
// spread. Steady taps offer "Apply", which stores the offset; uneven ones ask to try again.
// Opening the screen starts a measurement; closing it stops the track.
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/menu/Calibration.h"

namespace quartet {

class CalibrationScreen : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> track;  // plays the click track on the music bus

    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// Stores the suggested offset and goes back to the settings.
    void Apply();
    /// Starts a new measurement.
    void Again();

    /// What the last finished measurement said; empty while one runs.
    const std::optional<Calibration::Result>& result() const { return result_; }

private:
    bool tappedThisFrame() const;
    void showBeat(double trackSeconds);
    void finish();

    Calibration calibration_;
    bool measuring_ = false;
    std::optional<Calibration::Result> result_;
};

}  // namespace quartet
