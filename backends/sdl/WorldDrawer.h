#pragma once
// Draws what one camera sees: the sprites of its scene (their textures, or their art drawn by code)
// from world to screen through the orthographic camera, in sorting order (creation order between
// equals), then the particles of its scene as soft dots that fade and shrink over their lives.
// The gradient background runs from its tint at the bottom to an upper colour given from outside.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "backends/sdl/Painter.h"
#include "backends/sdl/TextRasterizer.h"
#include "backends/sdl/TextureCache.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace quartet::sdl {

class WorldDrawer {
public:
    /// The material colour that tints what a renderer draws.
    static constexpr const char* MAIN_COLOR = "_Color";

    /// Draws the engine's sprites and particles with the painter, keeps pictures in the cache and
    /// sets words with the rasterizer.
    WorldDrawer(engine::Engine& engine, Painter& painter, TextureCache& cache, TextRasterizer& text)
        : engine_(engine), painter_(painter), cache_(cache), text_(text) {}

    /// Where the gradient's upper colour comes from (the colour theme); unset or empty, it is a lighter tint.
    void setBackgroundTop(std::function<std::optional<engine::Color>()> top) { top_ = std::move(top); }
    /// Gathers what the camera sees, for groundCoversBoard and draw.
    void gather(const engine::Camera& camera);
    /// True when the first thing gathered is an opaque ground over the whole board, so the board
    /// needs no clearing under it.
    bool groundCoversBoard() const;
    /// Draws what was gathered.
    void draw();

private:
    // World to board pixels for the gathered camera: x right, y down from the board's top.
    struct View {
        float scaleX = 1, offsetX = 0, scaleY = -1, offsetY = 0, pixelsPerUnit = 1;
        engine::Vec2 map(engine::Vec3 world) const { return {world.x * scaleX + offsetX, world.y * scaleY + offsetY}; }
    };

    std::array<engine::Vec2, 4> corners(const engine::SpriteRenderer& renderer) const;
    void drawSprite(const engine::SpriteRenderer& renderer);
    void drawGradient(const std::array<engine::Vec2, 4>& corners, engine::Color bottom);
    void addParticles(const engine::ParticleSystem& system);

    engine::Engine& engine_;
    Painter& painter_;
    TextureCache& cache_;
    TextRasterizer& text_;
    std::function<std::optional<engine::Color>()> top_;
    std::optional<engine::Color> shownTop_;
    const engine::Scene* scene_ = nullptr;
    View view_;
    engine::Vec2 board_;
    std::vector<const engine::SpriteRenderer*> renderers_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace quartet::sdl
