#pragma once
// Draws one canvas: its elements depth first, each parent before its children, in their rect
// transforms' screen boxes. Images show their sprite's texture, or its art drawn by code, whole or
// cut by their fill amount (across, up or round); texts are set at their size on the screen with a
// soft shadow; a pressed button looks pushed in and a button that cannot be pressed is faded; a
// slider with no handle of its own gets a knob at its value. The keyboard's focus, while visible,
// is a ring round its box, drawn over the element and its children. The descendants of an element with an
// enabled RectMask2D are clipped to its box, and to the boxes of every such element above it. A
// canvas inside a canvas is drawn on its own, clipped by the masks above it all the same.
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/Painter.h"
#include "backends/sdl/TextRasterizer.h"
#include "backends/sdl/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace quartet::sdl {

class CanvasDrawer {
public:
    /// Draws with the painter, keeps pictures in the cache and sets texts with the rasterizer.
    CanvasDrawer(Painter& painter, TextureCache& cache, TextRasterizer& text) : painter_(painter), cache_(cache), text_(text) {}

    /// Draws the canvas's elements on the board.
    void draw(const engine::Canvas& canvas);

    /// A box on the board: pixels from the board's top-left corner, y down.
    struct Box {
        float x0, y0, x1, y1;
    };

    /// Draws the art's picture of that name over a box of the board, tinted, with its light.
    void drawPicture(const std::string& name, Box box, engine::Color color);
    /// Sets words at a size in pixels, centred in a box of the board and wrapped to its width.
    void drawWords(const std::string& words, int pixels, bool bold, Box box, engine::Color color);

private:
    // A sprite's two textures at a box's size: its tinted body and its light (0 when none).
    struct Art {
        int body = 0;
        int shine = 0;
    };

    // Board pixels drawing is limited to; none is the whole board.
    using Clip = std::optional<Box>;

    void drawObject(const engine::GameObject& object, float canvasScale, const Clip& clip);
    void clipTo(const Clip& clip);
    void drawImage(const engine::Image& image, Box box, const engine::Button* button);
    void drawFilled(int texture, Box box, engine::Color color, engine::Image::FillMethod method, float fill);
    void drawRadial(int texture, Box box, engine::Color color, float fill);
    void drawText(const engine::Text& text, Box box, float unitsToPixels);
    void drawLines(const std::string& words, int pixels, bool bold, engine::TextAlignment alignment, Box box, engine::Color color);
    void drawKnob(const engine::Slider& slider, Box box);
    void drawRing(Box box, float unitsToPixels);
    Art art(const std::string& name, Box box);

    Painter& painter_;
    TextureCache& cache_;
    TextRasterizer& text_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::optional<PixelRect> clip_;                // the painter's clip now
    const engine::RectTransform* ring_ = nullptr;  // the box the keyboard's focus ring goes round, while one is drawn
};

}  // namespace quartet::sdl
