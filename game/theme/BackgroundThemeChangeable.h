#pragma once
// Makes the camera's background colour follow the colour theme.
#include "engine/render/Camera.h"
#include "game/theme/ThemeChangeble.h"

namespace quartet {

class BackgroundThemeChangeable : public ThemeChangeble {
public:
    float lerpSpeed = 1;  // fade speed in 1/s, set in the scene; must be above 0
    engine::ComponentRef<engine::Camera> mainCam;  // the camera on the same object, found at start-up

    void start() override;
    void ChangeTheme() override;
    void onEnable() override;

private:
    /// Takes the current theme colour at once.
    void SetColor();
    /// Fades the background colour from what it shows now to the target.
    engine::Routine StartColorChange(engine::Color target);
};

}  // namespace quartet
