#pragma once
// Draws the engine's model in the window at each frame's drawing step: every active camera in
// depth order (the first clears the board to its background colour) draws its scene's sprites and
// particles and then the camera canvases that name it, in canvas sorting order; overlay canvases
// come last, over everything, then the engine's notices and the card of an advertisement on
// screen over them. Pictures are drawn by code once per size and kept as textures.
#include <filesystem>
#include <functional>
#include <optional>

#include "backends/sdl/Bitmap.h"
#include "backends/sdl/CanvasDrawer.h"
#include "backends/sdl/Painter.h"
#include "backends/sdl/TextRasterizer.h"
#include "backends/sdl/TextureCache.h"
#include "backends/sdl/Window.h"
#include "backends/sdl/WorldDrawer.h"
#include "engine/core/Engine.h"

namespace quartet::sdl {

class Renderer {
public:
    /// Draws the engine's model in the window; it becomes the engine's drawing step until destroyed.
    Renderer(engine::Engine& engine, Window& window);
    /// Hands the drawing step back to the engine.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame of the model, without showing it yet.
    void draw();
    /// Shows the frame drawn last.
    void present();
    /// Waits until the drawing so far is done (for measurements).
    void finish();

    /// The board as drawn last.
    Bitmap readBoard() const;
    /// Writes the board as drawn last to a PNG file.
    engine::Result<void> saveScreenshot(const std::filesystem::path& path) const;
    /// Where the gradient background's upper colour comes from (the colour theme).
    void setBackgroundTop(std::function<std::optional<engine::Color>()> top);
    /// Textures painted so far; a frame that shows nothing new paints none.
    long texturesMade() const { return cache_.made(); }
    /// Lets the texts fetch the font files they lack (see TextRasterizer::fetchMissingFonts).
    void fetchMissingFonts(TextRasterizer::FontFetch fetch) { text_.fetchMissingFonts(std::move(fetch)); }
    /// A font file asked for has come, or could not be had; once it has come, every text is set again with it.
    void fontArrived(const std::string& path, bool arrived);

private:
    void drawCanvases(const engine::Camera* camera);

    engine::Engine& engine_;
    Window& window_;
    TextRasterizer text_;
    Painter painter_;
    TextureCache cache_;
    WorldDrawer world_;
    CanvasDrawer canvases_;
    int surfaceGeneration_;
    std::vector<const engine::Camera*> cameras_;
    std::vector<const engine::Canvas*> canvasList_;
};

}  // namespace quartet::sdl
