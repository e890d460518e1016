#pragma once
// Touches, keys and the mouse of the current frame. A backend queues raw events; at the frame's
// input step they become this frame's touches: a finger is reported as began in the frame it goes
// down and as ended in the frame it is lifted (a finger down and up within one frame: began now,
// ended next). The wheel's notches queued before a frame add up to that frame's scroll amount.
// The printable characters typed before a frame are that frame's characters; the lane keys in use
// live here too, where a backend reads them and the game rebinds them. Text input (for a text
// field) is asked for here and given by the backend: while it is on, what the keyboard types is
// this frame's typed text, UTF-8 in any script; the backend may end it (the player closed it).
// Files dropped on the window (or chosen in the browser's file picker) before a frame are that
// frame's dropped files.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/LaneKeys.h"

namespace quartet::engine {

/// What a finger did in a frame: went down, moved, stayed, was lifted, or was taken away by the system.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger in this frame. Positions are screen pixels with the origin at the bottom left.
struct Touch {
    /// Stays the same while the finger is down; the mouse is finger 0.
    int fingerId = 0;
    /// Where the finger is, in screen pixels.
    Vec2 position;
    /// What the finger did in this frame.
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the engine knows; backends map their own keys onto these. ShiftTab is Tab with Shift held.
enum class Key { Back, Space, Enter, Backspace, D, F, J, K, F11, Up, Down, Left, Right, PageUp, PageDown, Home, End, Tab, ShiftTab, Delete };

class Input {
public:
    /// This frame's touches, in the order the fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    /// The number of this frame's touches.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// This frame's touch at an index, which must be below touchCount().
    const Touch& getTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    /// Pressed in this frame.
    bool getKeyDown(Key key) const { return pressed_.count(key) > 0; }
    /// Down in this frame: pressed in it or earlier and not yet released.
    bool getKey(Key key) const { return held_.count(key) > 0; }
    /// Released in this frame.
    bool getKeyUp(Key key) const { return released_.count(key) > 0; }
    /// The wheel's notches in this frame; positive y is the wheel turned away from the user.
    Vec2 mouseScrollDelta() const { return scrollDelta_; }
    /// Where the mouse pointer was last seen, in screen pixels with the origin at the bottom left.
    Vec2 mousePosition() const { return mousePosition_; }
    /// The printable characters pressed in this frame (letters upper case, ' ' for Space), in the
    /// order they were pressed.
    const std::string& charactersDown() const { return charactersDown_; }
    /// The keys pressed in this frame that a lane can take, as LaneKeys holds them: the printable
    /// characters (as charactersDown) and then the arrows.
    std::string laneKeysDown() const;
    /// The text typed in this frame while text input is on, UTF-8, without control characters.
    const std::string& typedText() const { return typedText_; }
    /// True while text input is on: a text field has the keyboard.
    bool textInputActive() const { return textInput_; }
    /// True when text input was on as this frame began: this frame's keys went to a text field, even
    /// if the field has let the keyboard go since (Enter ends the typing).
    bool typingThisFrame() const { return typingThisFrame_; }
    /// A text field takes the keyboard: the backend turns text input on (a phone shows its keyboard).
    void startTextInput() { textInput_ = true; }
    /// Text input ends, from the field or the backend; text typed after it is dropped.
    void stopTextInput();
    /// The files dropped on the window, or chosen in a file picker, before this frame, in order.
    const std::vector<std::filesystem::path>& droppedFiles() const { return droppedFiles_; }
    /// The keys that play the lanes, left to right (the usual ones until set).
    const LaneKeys& laneKeys() const { return laneKeys_; }
    /// Binds the lanes to other keys, from the next key pressed on.
    void setLaneKeys(LaneKeys keys) { laneKeys_ = std::move(keys); }

    // Backend side: events queue up until the next input step.
    /// Backend side: a finger went down at a screen position.
    void fingerDown(int fingerId, Vec2 position);
    /// Backend side: a finger moved.
    void fingerMove(int fingerId, Vec2 position);
    /// Backend side: a finger was lifted.
    void fingerUp(int fingerId, Vec2 position);
    /// A finger the system took away (a call, a gesture): reported as canceled.
    void fingerCancel(int fingerId);
    /// Backend side: a key went down.
    void keyDown(Key key);
    /// Backend side: a key came up.
    void keyUp(Key key);
    /// Backend side: a key that types a printable character or Space went down (letters in either
    /// case); anything else is ignored.
    void characterDown(char character);
    /// Backend side: the keyboard typed text (UTF-8); kept only while text input is on.
    void textTyped(std::string_view utf8);
    /// The wheel turned by that many notches (fractions from smooth wheels); non-finite amounts are ignored.
    void mouseWheel(Vec2 delta);
    /// The mouse pointer moved to a screen position, whether or not a button is held; non-finite ones are ignored.
    void mouseMove(Vec2 position);

    /// Backend side: a file was dropped on the window, or chosen in a file picker.
    void fileDropped(std::filesystem::path path) { queuedDrops_.push_back(std::move(path)); }

    /// Frame step 3: turns the queued events into this frame's touches, keys, wheel and mouse position.
    void beginFrame();

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct FingerEvent {
        Kind kind;
        int fingerId;
        Vec2 position;
    };
    struct Finger {
        Touch touch;
        // Lifted in the frame it went down: reported as began now and as this phase next frame.
        bool endPending = false;
        TouchPhase pendingPhase = TouchPhase::Ended;
    };

    Finger* finger(int fingerId);
    void apply(const FingerEvent& e);

    std::vector<FingerEvent> queued_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<std::pair<Key, bool>> queuedKeys_;
    std::set<Key> pressed_, held_, released_;
    std::string queuedCharacters_;
    std::string charactersDown_;
    std::string queuedText_;
    std::string typedText_;
    std::vector<std::filesystem::path> queuedDrops_;
    std::vector<std::filesystem::path> droppedFiles_;
    bool textInput_ = false;
    bool typingThisFrame_ = false;
    LaneKeys laneKeys_ = LaneKeys::usual();
    Vec2 queuedScroll_;
    Vec2 queuedMousePosition_;
    Vec2 scrollDelta_;
    Vec2 mousePosition_;
};

}  // namespace quartet::engine
