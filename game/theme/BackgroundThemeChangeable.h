#pragma once
// Makes the camera's background colour follow the colour theme.
#include "engine/render/Camera.h"
#include "game/theme/SingleColorThemeFollower.h"

namespace quartet {

class BackgroundThemeChangeable
    : public SingleColorThemeFollower<BackgroundThemeChangeable, engine::Camera, &engine::Camera::backgroundColor> {
public:
    engine::ComponentRef<engine::Camera> mainCam;  // the camera on the same object, found at start-up

    static constexpr auto TARGET = &BackgroundThemeChangeable::mainCam;  // the reference the shared steps fill
};

}  // namespace quartet
