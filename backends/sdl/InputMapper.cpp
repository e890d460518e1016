#include "backends/sdl/InputMapper.h"

#include "backends/sdl/AdCard.h"
#include "engine/services/Services.h"

#include "engine/ui/EventSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "engine/render/Camera.h"

namespace quartet::sdl {

using engine::Key;
using engine::Vec2;

namespace {

std::optional<Key> engineKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_d: return Key::D;
        case SDLK_f: return Key::F;
        case SDLK_j: return Key::J;
        case SDLK_k: return Key::K;
        case SDLK_F11: return Key::F11;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        default: return std::nullopt;
    }
}

// Shift+Tab is a key of its own to the engine, going back where Tab goes forward.
std::optional<Key> engineKey(const SDL_Keysym& key) {
    if (key.sym == SDLK_TAB && (key.mod & KMOD_SHIFT)) return Key::ShiftTab;
    return engineKey(key.sym);
}

// The key a lane takes, as LaneKeys holds it: the character a key types, or an arrow's code;
// Escape, Return and Tab have none.
std::optional<char> laneCharacter(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return LaneKeys::LEFT;
        case SDLK_UP: return LaneKeys::UP;
        case SDLK_RIGHT: return LaneKeys::RIGHT;
        case SDLK_DOWN: return LaneKeys::DOWN;
        default: break;
    }
    // A key that types a printable character has it as its code (letters lower case), Space included.
    if (key == SDLK_SPACE || (key > SDLK_SPACE && key < SDLK_DELETE)) return static_cast<char>(key);
    return std::nullopt;
}

bool isEnter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

}  // namespace

struct InputMapper::State {
    // A lane key held down: its finger and where it went down.
    struct Held {
        // Kept because the line moves with the camera: the finger has to lift where it went down,
        // not where the line is by then.
        int finger;
        Vec2 at;
    };

    State(engine::Engine& e, Window& w, LaneLayout l) : engine(e), window(w), layout(std::move(l)) {}

    engine::Engine& engine;
    Window& window;
    LaneLayout layout;
    // SDL's finger ids mapped to engine finger numbers; an entry lives from an accepted press to
    // its lift or a loss of focus.
    std::map<SDL_FingerID, int> touches;
    std::map<int, Held> lanes;
    // Keys the engine was told are down, so that each can be let go when focus is lost.
    std::set<Key> keysHeld;
    bool mouseDown = false;
    bool focused = true;

    engine::Input& input() { return engine.input(); }

    // Touches and lane keys share one set of numbers, so both maps have to be searched.
    bool inUse(int finger) const {
        return std::any_of(touches.begin(), touches.end(), [&](const auto& t) { return t.second == finger; }) ||
               std::any_of(lanes.begin(), lanes.end(), [&](const auto& l) { return l.second.finger == finger; });
    }

    int freeFinger() const {
        // Starting above MOUSE_FINGER keeps the mouse's number out of reach. With 1 and 2 held and
        // 1 lifted, the next press gets 1 again.
        int finger = MOUSE_FINGER + 1;
        while (inUse(finger)) ++finger;
        return finger;
    }

    // Where lane keys touch: the lane's centre on the key line, which moves with the main camera.
    std::optional<Vec2> keyLine(int lane) const {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera || lane < 0 || static_cast<std::size_t>(lane) >= layout.centreX.size()) return std::nullopt;
        const float y = camera->transform().position().y - layout.lineBelowCamera / camera->verticalStretch();
        return camera->worldToScreenPoint({layout.centreX[static_cast<std::size_t>(lane)], y, 0}).xy();
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: engine.application().quit(); break;
            case SDL_WINDOWEVENT: windowEvent(e.window); break;
            case SDL_APP_WILLENTERBACKGROUND: focus(false); break;
            case SDL_APP_DIDENTERFOREGROUND: focus(true); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: window.surfaceReset(); break;
            case SDL_KEYDOWN: keyDown(e.key); break;
            case SDL_KEYUP: keyUp(e.key); break;
            case SDL_TEXTINPUT: input().textTyped(e.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: mouse(e); break;
            case SDL_MOUSEWHEEL: wheel(e.wheel); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: finger(e.tfinger); break;
            case SDL_DROPFILE: dropFile(e.drop); break;
            default: break;
        }
    }

    // SDL hands over the dropped file's path, ours to free.
    void dropFile(const SDL_DropEvent& drop) {
        if (!drop.file) return;
        input().fileDropped(std::filesystem::path(drop.file));
        SDL_free(drop.file);
    }

    void windowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: window.refreshLayout(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: focus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: focus(false); break;
            // A browser page that another tab or app hides may keep its focus.
            case SDL_WINDOWEVENT_SHOWN: focus(true); break;
            case SDL_WINDOWEVENT_HIDDEN: focus(false); break;
            case SDL_WINDOWEVENT_CLOSE: engine.application().quit(); break;
            default: break;
        }
    }

    void focus(bool gained) {
        // Window and application events can both report the same change; only the first gets
        // through, so the engine hears of each change once.
        if (gained == focused) return;
        focused = gained;
        // Done before reportFocus, so the engine's fingers and keys are already let go when it
        // learns of the loss.
        if (!gained) releaseEverything();
        engine.reportFocus(gained);
    }

    // The lifting of fingers and keys held while the window loses focus never arrives.
    void releaseEverything() {
        for (const auto& [id, finger] : touches) input().fingerCancel(finger);
        for (const auto& [lane, held] : lanes) input().fingerCancel(held.finger);
        if (mouseDown) input().fingerCancel(MOUSE_FINGER);
        for (Key k : keysHeld) input().keyUp(k);
        touches.clear();
        lanes.clear();
        keysHeld.clear();
        mouseDown = false;
        // Ends the capture begun by a mouse press, whose release will no longer be handled.
        SDL_CaptureMouse(SDL_FALSE);
    }

    // While a text field has the keyboard, keys type: only editing keys reach the game, and
    // Escape closes the keyboard instead of going back.
    void keyDownWhileTyping(const SDL_KeyboardEvent& k) {
        const SDL_Keycode code = k.keysym.sym;
        if (code == SDLK_ESCAPE) {
            input().stopTextInput();
            return;
        }
        const auto key = engineKey(code);
        if (!key || (*key != Key::Backspace && *key != Key::Enter)) return;
        input().keyDown(*key);
        keysHeld.insert(*key);
    }

    void keyDown(const SDL_KeyboardEvent& k) {
        if (k.repeat) return;
        if (input().textInputActive()) {
            keyDownWhileTyping(k);
            return;
        }
        const SDL_Keycode code = k.keysym.sym;
        if (code == SDLK_F11 || (isEnter(code) && (k.keysym.mod & KMOD_ALT))) {
            window.toggleFullscreen();
            if (code != SDLK_F11) return;
        }
        if (const auto key = engineKey(k.keysym)) {
            input().keyDown(*key);
            keysHeld.insert(*key);
        }
        const auto c = laneCharacter(code);
        if (c) input().characterDown(*c);
        const int lane = c ? input().laneKeys().laneOf(*c) : -1;
        if (lane < 0 || lanes.count(lane)) return;
        const auto at = keyLine(lane);
        // Lane keys play the board; a panel over it (the revive offer) takes only the mouse and touches.
        const engine::EventSystem* events = engine::EventSystem::current();
        if (at && !(events && events->isPointerOver(*at))) {
            const int f = freeFinger();
            lanes.emplace(lane, Held{f, *at});
            input().fingerDown(f, *at);
        }
    }

    void keyUp(const SDL_KeyboardEvent& k) {
        const SDL_Keycode code = k.keysym.sym;
        if (const auto key = engineKey(code); key && keysHeld.erase(*key)) input().keyUp(*key);
        if (code == SDLK_TAB && keysHeld.erase(Key::ShiftTab)) input().keyUp(Key::ShiftTab);
        const auto c = laneCharacter(code);
        const int lane = c ? input().laneKeys().laneOf(*c) : -1;
        if (const auto it = lanes.find(lane); it != lanes.end()) {
            input().fingerUp(it->second.finger, it->second.at);
            lanes.erase(it);
        }
    }

    // An advertisement's card over the board takes the press, and the game never sees it.
    bool pressAdCard(Vec2 at) { return AdCard::press(engine.services().ads(), engine.screen(), at); }

    void mouse(const SDL_Event& e) {
        // Touches arrive on their own; SDL's mouse copies of them are left out.
        if (e.type == SDL_MOUSEMOTION) {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            const Vec2 at = window.windowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input().mouseMove(at);
            if (mouseDown) input().fingerMove(MOUSE_FINGER, at);
            return;
        }
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        const Vec2 at = window.windowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // The pointer's position is sent for every button and before any test, so it stays right
        // even when the press is refused.
        input().mouseMove(at);
        if (e.button.button != SDL_BUTTON_LEFT) return;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            // The order matters: pressAdCard acts on the press, so it is asked last, only for a
            // new press that lies on the board.
            if (mouseDown || !window.onBoard(at) || pressAdCard(at)) return;
            mouseDown = true;
            // Held, the mouse stays ours outside the window, so its release is not lost.
            SDL_CaptureMouse(SDL_TRUE);
            input().fingerDown(MOUSE_FINGER, at);
        } else if (mouseDown) {
            // A release after focus was lost finds mouseDown already false and sends nothing.
            mouseDown = false;
            SDL_CaptureMouse(SDL_FALSE);
            input().fingerUp(MOUSE_FINGER, at);
        }
    }

    // The wheel says where the pointer is too, so the list under it scrolls even before any motion.
    void wheel(const SDL_MouseWheelEvent& w) {
        if (w.which == SDL_TOUCH_MOUSEID) return;
        // A flipped wheel reporting -1 is sent on as 1.
        const float flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input().mouseMove(window.windowToScreen(static_cast<float>(w.mouseX), static_cast<float>(w.mouseY)));
        input().mouseWheel(Vec2{w.preciseX, w.preciseY} * flip);
    }

    void finger(const SDL_TouchFingerEvent& t) {
        // These are touches SDL makes up from the mouse; taking them would give one click two
        // fingers.
        if (t.touchId == SDL_MOUSE_TOUCHID) return;
        const Vec2 at = window.fractionToScreen(t.x, t.y);
        const auto it = touches.find(t.fingerId);
        if (t.type == SDL_FINGERDOWN) {
            // A press off the board or taken by a card gets no entry, so its later motion and lift
            // are dropped below. Once accepted, a finger is followed even off the board.
            if (it != touches.end() || !window.onBoard(at) || pressAdCard(at)) return;
            const int f = freeFinger();
            touches.emplace(t.fingerId, f);
            input().fingerDown(f, at);
            return;
        }
        if (it == touches.end()) return;
        if (t.type == SDL_FINGERMOTION) {
            input().fingerMove(it->second, at);
        } else {
            input().fingerUp(it->second, at);
            touches.erase(it);
        }
    }
};

InputMapper::InputMapper(engine::Engine& engine, Window& window, LaneLayout layout, LaneKeys keys)
    : state_(std::make_unique<State>(engine, window, std::move(layout))) {
    engine.input().setLaneKeys(std::move(keys));
    // SDL types text from the start on the desktop; here only while a text field asks for it.
    SDL_StopTextInput();
}

// Defined here because the unique_ptr needs the full State to delete it.
InputMapper::~InputMapper() = default;

void InputMapper::pump() {
    const bool wanted = state_->input().textInputActive();
    if (wanted != static_cast<bool>(SDL_IsTextInputActive())) {
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) state_->handle(e);
}

}  // namespace quartet::sdl
