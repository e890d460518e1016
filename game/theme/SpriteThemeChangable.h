#pragma once
// Makes a sprite renderer's colour follow the colour theme.
#include "engine/render/SpriteRenderer.h"
#include "game/theme/SingleColorThemeFollower.h"

namespace quartet {

class SpriteThemeChangable : public SingleColorThemeFollower<SpriteThemeChangable, engine::SpriteRenderer, &engine::SpriteRenderer::color> {
public:
    engine::ComponentRef<engine::SpriteRenderer> spriteRenderer;  // the sprite renderer on the same object, found at start-up

    static constexpr auto TARGET = &SpriteThemeChangable::spriteRenderer;  // the reference the shared steps fill
};

}  // namespace quartet
