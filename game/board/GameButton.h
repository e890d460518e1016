#pragma once
// The board's pause controls: the pause button and panel (resume, retry, return), the resume
// countdown's backdrop, the resume tile of a revive, and the debug speed slider.
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace quartet {

class GameButton : public engine::Component {
public:
    static inline GameButton* instance = nullptr;

    engine::ComponentRef<engine::Slider> speedSlider;  // debug speed; listener OnSpeedSliderChanged
    engine::ComponentRef<engine::Text> speedValue;
    engine::ComponentRef<engine::Text> fpsDebugger;    // frame-rate readout, debug mode only
    engine::ObjectRef pauseBtn;
    engine::ObjectRef pausePanel;
    engine::ObjectRef cDownPanel;
    engine::ObjectRef resumeTile;

    void awake() override;
    void start() override;
    void onApplicationPause(bool paused) override;

    void pauseGame();
    void resumeGame();
    /// Abandons the run and goes back to the menu.
    void Return();
    /// Abandons the run, storing nothing of it, and starts the same song afresh, its revive
    /// available again; the standalone board restarts itself.
    void Retry();
    void ResetFunction();
    void ShowDebugSlider();
    void HideDebugSlider();
    void OnSpeedSliderChanged(float value);
    /// Shows or hides the pause button of the board, if there is one.
    static void ShowPauseButton(bool shown);
};

}  // namespace quartet
