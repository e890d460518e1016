#pragma once
// The browser's frame loop. The browser calls for a frame at the display's rate; the frame gate
// runs the game's frames at its target rate (60 when it sets none), each lasting the wall-clock
// time since the one before. The page's own events reach the game here: when the page is hidden
// the browser calls for no more frames, so one frame runs at once and the game hears its pause
// before the page sleeps; the browser's back (the phone's back key) is the game's back key, and a
// back the game hands on (it had nothing to close) goes on to the browser's history; a keyboard
// found on a phone's page is the game's from then on; when the game asks to quit, the frames stop
// and the page leaves (or says the game has ended). The
// screen is kept awake while the game asks for it, as far as the browser allows.
#include "backends/sdl/WindowBackend.h"
#include "backends/web/FrameGate.h"

namespace quartet::web {

class BrowserLoop : public sdl::WindowBackend {
public:
    /// The rate frames run at when the game asks for none.
    static constexpr int DEFAULT_FRAME_RATE = 60;

    /// Runs the engine in the page's canvas, drawn by the renderer and fed by the input mapper; the
    /// sound device, when given, is looked after before every frame. One loop at a time.
    BrowserLoop(engine::Engine& engine, sdl::Window& window, sdl::Renderer& renderer, sdl::InputMapper& input,
                sdl::AudioConnection* audio = nullptr);
    ~BrowserLoop() override;

    /// Hands the frames to the browser and never returns: the page runs them until it closes, and
    /// everything the caller made before stays in place for them.
    void run() override;

    /// The page was hidden: its events are taken and one frame runs now.
    void pageHidden();
    /// The browser's back: the back key goes down and up.
    void pageBack();
    /// A key of a keyboard was pressed on a page that seemed to have none (a phone's): the game has one now.
    void pageKeyboard();

    /// The loop the page's events go to, if one runs.
    static BrowserLoop* current() { return current_; }

private:
    static void tick(void* loop);
    int targetFrameRate() const;
    void frameAt(double now);
    void keepScreenAwake();

    FrameGate gate_;
    double lastFrame_ = -1;  // seconds, on the page's clock
    bool started_ = false;
    bool ended_ = false;
    bool screenMaySleep_ = true;
    static inline BrowserLoop* current_ = nullptr;
};

}  // namespace quartet::web
