/*
 * Drives the engine from the browser's frame callback: tick asks the gate whether a frame is due,
 * and frameAt takes the events, checks for a quit and runs the frame. The page's script comes in
 * through the exported functions, which find the loop through current_ and do nothing when there
 * is none. A hidden page goes straight to frameAt, past the gate.
 */
#include "backends/web/BrowserLoop.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cassert>

namespace quartet::web {

namespace {

double pageSeconds() { return emscripten_get_now() / 1000.0; }

EM_JS(void, pageKeepAwake, (int awake), { Module.quartetPage.keepAwake(awake); });

void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

}  // namespace

BrowserLoop::BrowserLoop(engine::Engine& engine, sdl::Window& window, sdl::Renderer& renderer, sdl::InputMapper& input,
                         sdl::AudioConnection* audio)
    : WindowBackend(engine, window, renderer, input, audio) {
    assert(!current_ && "one browser loop at a time");
    current_ = this;
}

BrowserLoop::~BrowserLoop() { current_ = nullptr; }

void BrowserLoop::run() {
    // Registered after SDL's own, so the page's events reach SDL's queue before this loop looks.
    EM_ASM({ Module.quartetPage.watch(); });
    // The 0 leaves the pace to the browser's animation frames.
    emscripten_set_main_loop_arg(&BrowserLoop::tick, this, 0, true);
}

void BrowserLoop::tick(void* loop) {
    auto& self = *static_cast<BrowserLoop*>(loop);
    const double now = pageSeconds();
    if (self.gate_.due(now, self.targetFrameRate())) self.frameAt(now);
}

int BrowserLoop::targetFrameRate() const {
    const int fps = engine_.application().targetFrameRate();
    return fps > 0 ? fps : DEFAULT_FRAME_RATE;
}

void BrowserLoop::frameAt(double now) {
    // The page's events can still call in after the loop is cancelled.
    if (ended_) return;
    takeEvents();
    // Looked at after the events, so a quit they bring ends the loop without another frame.
    if (engine_.application().quitRequested()) {
        ended_ = true;
        emscripten_cancel_main_loop();
        EM_ASM({ Module.quartetPage.end(); });
        return;
    }
    keepScreenAwake();
    // The first frame has none before it to measure from, so it lasts one target period, 1/60 s at
    // 60.
    const double seconds = lastFrame_ < 0 ? 1.0 / targetFrameRate() : now - lastFrame_;
    lastFrame_ = now;
    frame(seconds);
    if (engine_.application().takePassedBack()) EM_ASM({ Module.quartetPage.passBack(); });
    if (started_) return;
    started_ = true;
    EM_ASM({ Module.quartetPage.started(); });
}

void BrowserLoop::keepScreenAwake() {
    const bool maySleep = engine_.application().screenMaySleep();
    // The page is told only of changes; the field starts true, so a game that lets the screen
    // sleep from the start sends nothing.
    if (maySleep == screenMaySleep_) return;
    screenMaySleep_ = maySleep;
    pageKeepAwake(maySleep ? 0 : 1);
}

// This sets lastFrame_ too, so the first frame after the page returns is measured from here.
void BrowserLoop::pageHidden() { frameAt(pageSeconds()); }

void BrowserLoop::pageBack() {
    pushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    pushKey(SDL_KEYUP, SDLK_AC_BACK);
}

void BrowserLoop::pageKeyboard() { engine_.application().setHasKeyboard(true); }

}  // namespace quartet::web

// The page's script calls these from its event listeners, between frames.
extern "C" {

EMSCRIPTEN_KEEPALIVE void quartet_page_hidden() {
    if (auto* loop = quartet::web::BrowserLoop::current()) loop->pageHidden();
}

EMSCRIPTEN_KEEPALIVE void quartet_page_back() {
    if (auto* loop = quartet::web::BrowserLoop::current()) loop->pageBack();
}

EMSCRIPTEN_KEEPALIVE void quartet_page_keyboard() {
    if (auto* loop = quartet::web::BrowserLoop::current()) loop->pageKeyboard();
}
}
