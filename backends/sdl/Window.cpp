#include "backends/sdl/Window.h"

#include "backends/sdl/DriverPin.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quartet::sdl {

namespace {

constexpr int MINIMUM_WIDTH = 180;
constexpr int MINIMUM_HEIGHT = 320;

SDL_Window* windowOf(std::uint32_t id) { return SDL_GetWindowFromID(id); }

#ifndef __EMSCRIPTEN__
constexpr float LARGEST_SHARE_OF_DISPLAY = 0.9f;  // a first window leaves room for the desktop's bars

// A window as tall as asked, or smaller on a small display, keeping its shape.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const float scale = std::min({1.0f, LARGEST_SHARE_OF_DISPLAY * static_cast<float>(usable.w) / static_cast<float>(width),
                                  LARGEST_SHARE_OF_DISPLAY * static_cast<float>(usable.h) / static_cast<float>(height)});
    width = std::max(MINIMUM_WIDTH, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    height = std::max(MINIMUM_HEIGHT, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
}
#endif

}  // namespace

engine::Result<std::unique_ptr<Window>> Window::open(engine::Screen& screen, const WindowOptions& options) {
    // An override, so that an SDL_VIDEODRIVER left in the environment cannot send a headless run to a display.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
#ifndef __EMSCRIPTEN__
    // On an X desktop, trying Wayland first only makes its client library complain on standard error.
    else if (!std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    DriverPin::keepLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return engine::Error{std::string("cannot start SDL video: ") + SDL_GetError()};
    // Without a display SDL falls back to drivers that show nothing; a window there would play unseen.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return engine::Error{"no display to open a window on (SDL found only its " + driver + " video driver)"};
    }

    int width = std::max(options.width, MINIMUM_WIDTH), height = std::max(options.height, MINIMUM_HEIGHT);
#ifndef __EMSCRIPTEN__
    // In the browser the page's style sizes the canvas, and SDL takes that size.
    if (!options.offscreen) fitToDisplay(width, height);
#endif
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return engine::Error{"cannot open a window: " + why};
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Without a graphics driver, SDL's own software renderer still draws everything.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return engine::Error{"cannot draw in the window: " + why};
    }
    SDL_RendererInfo info;
    const bool presentsInStep = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetWindowMinimumSize(window, MINIMUM_WIDTH, MINIMUM_HEIGHT);
    std::unique_ptr<Window> opened(new Window(screen, SDL_GetWindowID(window), presentsInStep));
    opened->refreshLayout();
    return opened;
}

Window::Window(engine::Screen& screen, std::uint32_t id, bool vsync) : screen_(screen), id_(id), vsync_(vsync) {}

Window::~Window() {
    SDL_Window* window = windowOf(id_);
    // The renderer is found through its window, so it has to go first. Quitting the subsystem then
    // balances the start made in open.
    if (SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last part of SDL to go frees SDL's own state as well, its error text among it.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

engine::Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_Window* window = windowOf(id_);
    if (SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

int Window::refreshRate() const {
    SDL_Window* window = windowOf(id_);
    SDL_DisplayMode mode;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    // A missing window gives display -1 and ends here as well, before mode is read unfilled.
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::refreshLayout() {
    const engine::Vec2 size = drawableSize();
    // At least one pixel each way, so that a window without a renderer, whose size reads 0 by 0,
    // still gives a valid box.
    const int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
    PixelRect board;
    // Compares w / h with 9 / 16 by cross-multiplying, free of rounding. At 1920 by 1080 the
    // window is wider, so the board is 1080 high and 607.5, rounded to 608, wide, with x = 656. At
    // 1080 by 2400 the width decides: 1080 by 1920 with y = 240.
    if (static_cast<long>(w) * ASPECT_HEIGHT > static_cast<long>(h) * ASPECT_WIDTH) {
        board.h = h;
        board.w = std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * ASPECT_WIDTH / ASPECT_HEIGHT)));
    } else {
        board.w = w;
        board.h = std::max(1, static_cast<int>(std::lround(static_cast<double>(w) * ASPECT_HEIGHT / ASPECT_WIDTH)));
    }
    board.x = (w - board.w) / 2;
    board.y = (h - board.h) / 2;
    board_ = board;
    screen_.setSize(board.w, board.h);
}

engine::Vec2 Window::windowToScreen(float x, float y) const {
    int ww = 0, wh = 0;
    if (SDL_Window* window = windowOf(id_)) SDL_GetWindowSize(window, &ww, &wh);
    const engine::Vec2 pixels = drawableSize();
    // Points and pixels differ on a high-density display.
    const float sx = ww > 0 ? pixels.x / static_cast<float>(ww) : 1.0f, sy = wh > 0 ? pixels.y / static_cast<float>(wh) : 1.0f;
    // Scales points to pixels, then moves the origin to the board's corner; the return turns y
    // upward. In a window of 960 by 540 points with 1920 by 1080 pixels, the point (480, 270)
    // becomes pixel (960, 540) and, with the board at x = 656, the position (304, 540). Points on
    // the bars give values outside the board.
    const float px = x * sx - static_cast<float>(board_.x), py = y * sy - static_cast<float>(board_.y);
    return {px, static_cast<float>(board_.h) - py};
}

engine::Vec2 Window::fractionToScreen(float fx, float fy) const {
    int ww = 0, wh = 0;
    if (SDL_Window* window = windowOf(id_)) SDL_GetWindowSize(window, &ww, &wh);
    // Fractions are turned into points first, so that both kinds of input share one conversion.
    return windowToScreen(fx * static_cast<float>(ww), fy * static_cast<float>(wh));
}

bool Window::onBoard(engine::Vec2 screen) const {
    return screen.x >= 0 && screen.y >= 0 && screen.x < static_cast<float>(board_.w) && screen.y < static_cast<float>(board_.h);
}

void Window::toggleFullscreen() {
    SDL_Window* window = windowOf(id_);
    if (!window) return;
    const bool leaving = fullscreen();
#ifndef __EMSCRIPTEN__
    if (!leaving) coverDisplay();
#endif
    SDL_SetWindowFullscreen(window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
#ifndef __EMSCRIPTEN__
    if (leaving) restoreWindowed();
#endif
    refreshLayout();
}

#ifndef __EMSCRIPTEN__
// Going fullscreen is a request to the window manager. Without one nobody answers it, the window
// keeps its size and SDL takes the display's for it, so the layout would fill a quarter of the
// window. So the window first covers its display as a plain window would, which needs no manager.
void Window::coverDisplay() {
    SDL_Window* window = windowOf(id_);
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    PixelRect before;
    SDL_GetWindowPosition(window, &before.x, &before.y);
    SDL_GetWindowSize(window, &before.w, &before.h);
    windowed_ = before;
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
}

// Back to the place and size the window had before it covered the display.
void Window::restoreWindowed() {
    SDL_Window* window = windowOf(id_);
    if (!windowed_) return;
    SDL_SetWindowSize(window, windowed_->w, windowed_->h);
    SDL_SetWindowPosition(window, windowed_->x, windowed_->y);
    windowed_.reset();
}
#endif

bool Window::fullscreen() const {
    SDL_Window* window = windowOf(id_);
    // SDL's desktop fullscreen value contains the bit for plain fullscreen, so the whole mask is
    // compared; a test for nonzero would accept both modes.
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

}  // namespace quartet::sdl
