/*
 * Collects raw input between frames and turns it into a steady picture of one frame. The backend's
 * calls only add to queues; beginFrame then ages the fingers left from the last frame, replays the
 * queues in order and empties them, so what the getters report from those queues holds until the
 * next beginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/Unicode.h"

namespace quartet::engine {

void Input::fingerDown(int fingerId, Vec2 position) { queued_.push_back({Kind::Down, fingerId, position}); }
void Input::fingerMove(int fingerId, Vec2 position) { queued_.push_back({Kind::Move, fingerId, position}); }
void Input::fingerUp(int fingerId, Vec2 position) { queued_.push_back({Kind::Up, fingerId, position}); }
void Input::fingerCancel(int fingerId) { queued_.push_back({Kind::Cancel, fingerId, {}}); }
void Input::keyDown(Key key) { queuedKeys_.push_back({key, true}); }
void Input::keyUp(Key key) { queuedKeys_.push_back({key, false}); }

void Input::characterDown(char character) {
    // std::isgraph and std::toupper need a value in unsigned char range; a negative char would be
    // undefined behaviour.
    const auto c = static_cast<unsigned char>(character);
    if (c <= 127 && (c == ' ' || std::isgraph(c))) queuedCharacters_.push_back(static_cast<char>(std::toupper(c)));
}

void Input::textTyped(std::string_view utf8) {
    // Each call is cleaned by itself, so a UTF-8 sequence must arrive whole in one call.
    if (textInput_) queuedText_ += cleanUtf8(utf8);
}

void Input::stopTextInput() {
    textInput_ = false;
    // Only text still queued is dropped; typedText_ of the current frame stays readable.
    queuedText_.clear();
}

namespace {
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void Input::mouseWheel(Vec2 delta) {
    // One NaN or infinity would spoil the whole frame's sum.
    if (finite(delta)) queuedScroll_ = queuedScroll_ + delta;
}

void Input::mouseMove(Vec2 position) {
    if (finite(position)) queuedMousePosition_ = position;
}

Input::Finger* Input::finger(int fingerId) {
    for (auto& f : fingers_)
        if (f.touch.fingerId == fingerId) return &f;
    return nullptr;
}

namespace {
bool isOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

void Input::apply(const FingerEvent& e) {
    Finger* f = finger(e.fingerId);
    if (e.kind == Kind::Down) {
        if (!f) fingers_.push_back({Touch{e.fingerId, e.position, TouchPhase::Began}});
        return;
    }
    // A finger that has ended, or is due to, takes no more events.
    if (!f || f->endPending || isOver(f->touch.phase)) return;
    // A cancel carries no position, so the last known one stays.
    if (e.kind != Kind::Cancel) f->touch.position = e.position;
    if (e.kind == Kind::Move) {
        // A finger that went down in this frame stays Began and only its position follows the
        // move.
        if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
        return;
    }
    const TouchPhase end = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
    // Down and up in one queue: Began now, Ended at the next beginFrame, erased at the one after.
    if (f->touch.phase == TouchPhase::Began) {
        f->endPending = true;
        f->pendingPhase = end;
    } else {
        f->touch.phase = end;
    }
}

void Input::beginFrame() {
    // Finished fingers must go before the loop below, which would turn them into Stationary ones.
    std::erase_if(fingers_, [](const Finger& f) { return isOver(f.touch.phase); });
    for (auto& f : fingers_) {
        if (f.endPending) {
            f.endPending = false;
            f.touch.phase = f.pendingPhase;
        } else {
            f.touch.phase = TouchPhase::Stationary;
        }
    }
    for (const auto& e : queued_) apply(e);
    queued_.clear();
    touches_.clear();
    for (const auto& f : fingers_) touches_.push_back(f.touch);

    pressed_.clear();
    released_.clear();
    for (auto [key, down] : queuedKeys_) {
        // A repeated down for a held key is not a new press. Down and up within one frame set both
        // pressed_ and released_, while held_ ends without the key.
        if (down && held_.insert(key).second) pressed_.insert(key);
        if (!down && held_.erase(key)) released_.insert(key);
    }
    queuedKeys_.clear();
    charactersDown_ = std::exchange(queuedCharacters_, {});
    typedText_ = std::exchange(queuedText_, {});

    scrollDelta_ = std::exchange(queuedScroll_, Vec2{});
    // Copied, not reset like the wheel, so the pointer keeps its place in frames without a move.
    mousePosition_ = queuedMousePosition_;
}

}  // namespace quartet::engine
