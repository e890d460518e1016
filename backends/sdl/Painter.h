#pragma once
// Draws coloured, textured triangles on a window's board with SDL's renderer, and reads the
// board back. Positions are board pixels from the board's top-left corner, y down. Textures are
// made from bitmaps or decoded pictures and named by small numbers, so nothing outside this class
// touches SDL. Triangles are gathered into as few draw calls as their order allows (DrawBatcher)
// and go to SDL when the frame is shown, read or waited for, or the clip changes.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "backends/sdl/Bitmap.h"
#include "backends/sdl/SpriteArt.h"
#include "backends/sdl/Vertex.h"
#include "backends/sdl/Window.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace quartet::sdl {

class Painter {
public:
    /// Draws on the window's drawing surface.
    explicit Painter(Window& window);
    /// Frees every texture it made.
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// A texture holding the bitmap, drawn with that blend; 0 when the surface refuses it. A texture
    /// drawn at the size it was painted at is sampled pixel for pixel (quicker); a scaled one, smoothed.
    int createTexture(const Bitmap& bitmap, Blend blend, bool scaled = false);
    /// A texture holding a decoded picture, laid over and smoothed when scaled; 0 when the surface refuses it.
    int createTexture(const engine::Texture& picture);
    /// Frees a texture.
    void destroyTexture(int texture);
    /// The largest texture side the surface takes.
    int maxTextureSize() const;

    /// Starts a frame: the bars beside the board, if any, take their colour and drawing goes to the
    /// whole board, unclipped.
    void beginFrame(engine::Color bars);
    /// Fills the board with one colour, replacing what was there.
    void clearBoard(engine::Color color);
    /// Draws triangles from the vertices, three indices each; texture 0 draws plain colour, laid
    /// over or, when opaque, written outright (which is quicker).
    void drawTriangles(int texture, std::span<const Vertex> vertices, std::span<const int> indices, bool opaque = false);
    /// A four-cornered shape, corners clockwise from the top left. A whole picture with an opaque
    /// middle, in one opaque colour, has that middle written outright and only its edges laid over.
    void drawQuad(int texture, const std::array<Vertex, 4>& corners, bool opaque = false);
    /// Limits what is drawn from now on to a box of board pixels (from the board's top-left corner,
    /// y down); nullopt draws on the whole board again. Drawing keeps its order across changes.
    void setClip(std::optional<PixelRect> box);
    /// Shows the frame drawn since beginFrame; drawing goes to the whole window again until the next one.
    void present();
    /// Waits until everything drawn so far is on the surface.
    void finish();

    /// The board as drawn so far this frame.
    Bitmap readBoard() const;
    /// Writes the board as drawn so far as a PNG file; the file appears whole or not at all.
    engine::Result<void> savePng(const std::filesystem::path& path) const;

private:
    struct Surface;
    int createTexture(int width, int height, const std::uint8_t* rgba, int pitch, Blend blend, bool scaled);

    Window& window_;
    std::unique_ptr<Surface> surface_;
};

}  // namespace quartet::sdl
