#pragma once
// The desktop window (in the browser: the page's canvas) and its drawing surface. The board keeps
// the phone's upright 9:16 shape: it is the largest such box inside the window, centred, with bars
// beside or above it, and the engine's screen is that box, in pixels. F11 and Alt+Enter switch
// desktop fullscreen, with or without a window manager.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/Screen.h"

namespace quartet::sdl {

/// How the window is opened.
struct WindowOptions {
    /// The window's caption.
    std::string title = "quartet";
    /// The window's first size in points; a small display gets a smaller one of the same shape.
    int width = 540;
    int height = 960;
    /// Presents in step with the display.
    bool vsync = true;
    /// SDL's offscreen video driver: drawing works with no display (tests, screenshots).
    bool offscreen = false;
};

/// A box of pixels, x to the right and y down from the drawable area's top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Window {
public:
    /// The board's shape, width over height.
    static constexpr int ASPECT_WIDTH = 9;
    static constexpr int ASPECT_HEIGHT = 16;

    /// Opens the window and its drawing surface and sets the screen to the board's size; an error
    /// says why there is none (no display, no video driver).
    static engine::Result<std::unique_ptr<Window>> open(engine::Screen& screen, const WindowOptions& options);
    /// Closes the window and its drawing surface.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// SDL's number for the window, through which the other desktop classes reach it.
    std::uint32_t id() const { return id_; }
    /// The board's box in the drawable area.
    PixelRect board() const { return board_; }
    /// Width and height of the whole drawable area, in pixels.
    engine::Vec2 drawableSize() const;
    /// True when presenting waits for the display.
    bool vsync() const { return vsync_; }
    /// The display's refresh rate in Hz; 0 when unknown.
    int refreshRate() const;

    /// A window point (points, y down) as a screen position: board pixels, origin bottom-left.
    engine::Vec2 windowToScreen(float x, float y) const;
    /// A point given as fractions of the window's size, as a screen position.
    engine::Vec2 fractionToScreen(float fx, float fy) const;
    /// True when a screen position lies on the board.
    bool onBoard(engine::Vec2 screen) const;

    /// Measures the drawable area again after a change of size and resizes the screen.
    void refreshLayout();
    /// Switches between a window and desktop fullscreen.
    void toggleFullscreen();
    /// True in desktop fullscreen.
    bool fullscreen() const;
    /// Counts resets of the drawing surface, after which its textures are gone.
    int surfaceGeneration() const { return surfaceGeneration_; }
    /// Notes that the drawing surface lost its textures.
    void surfaceReset() { ++surfaceGeneration_; }

private:
    Window(engine::Screen& screen, std::uint32_t id, bool vsync);
    void coverDisplay();
    void restoreWindowed();

    engine::Screen& screen_;
    std::uint32_t id_;
    bool vsync_;
    PixelRect board_;
    int surfaceGeneration_ = 0;
    std::optional<PixelRect> windowed_;  // where the window was before it covered the display for fullscreen
};

}  // namespace quartet::sdl
