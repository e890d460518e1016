#pragma once
// Routes this frame's touches and mouse wheel to the interface. The one active event system (the
// first active and enabled one, in creation order) casts each pointer against every drawn canvas
// of every scene, topmost first: overlay canvases over camera canvases, deeper cameras over
// shallower ones, higher sorting orders over lower, later canvases over earlier; within a canvas,
// children over their parent and later siblings over earlier ones. The hit is the topmost active
// raycast-target graphic whose screen box holds the point and lies inside the box of every
// enabled RectMask2D above it. A press on a button (the hit object or its nearest ancestor with an
// active button) followed by a release over the same button is a click; a canceled touch is not.
// A press on a slider, and every move while held, sets its value. Any other press inside a scroll
// rect (the hit's nearest one) that moves beyond its drag threshold before it is lifted becomes a
// drag: the content follows the pointer and the pressed button loses its press and its click. The
// wheel scrolls the scroll rect under the mouse pointer. The mouse is finger 0. It keeps the
// keyboard's focus as well (KeyboardFocus.h), after the pointers.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitTargets.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace quartet::engine {

class EventSystem : public Component {
public:
    /// Enlists in the event systems of the engine it is made in.
    EventSystem();

    /// The event system that routes touches: the first active and enabled one, or nullptr.
    static EventSystem* current();

    /// The topmost object hit at a screen point, or nullptr.
    GameObject* raycast(Vec2 screenPoint) const;
    /// True when a screen point lands on an interface element.
    bool isPointerOver(Vec2 screenPoint) const;
    /// True when this frame's touch of that finger lands on an interface element.
    bool isPointerOverInterface(int fingerId) const;
    /// The keyboard's focus: the button Return presses and the ring drawn round it.
    KeyboardFocus& keyboard() { return keyboard_; }
    const KeyboardFocus& keyboard() const { return keyboard_; }

    void update() override;
    void onDisable() override;

private:
    // What one finger pressed, until it is lifted.
    struct Pointer {
        int fingerId = 0;
        ComponentRef<Button> button;
        ComponentRef<Slider> slider;
        ComponentRef<ScrollRect> scroll;
        // Where the pointer went down, then where the content last followed it to.
        Vec2 followedTo;
        bool dragging = false;
    };

    void press(const Touch& touch);
    void drag(const Touch& touch);
    void release(const Touch& touch, bool completed);
    void follow(Pointer& pointer, Vec2 screenPoint);
    void scrollWheel(const Input& input) const;

    Registry<EventSystem>::Entry entry_;
    std::vector<Pointer> pointers_;
    KeyboardFocus keyboard_;
    mutable HitTargets hitTargets_;
};

}  // namespace quartet::engine
