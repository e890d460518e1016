#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace quartet::engine {

namespace {

bool live(const Component& c) { return c.isActiveAndEnabled() && !c.gameObject().isDestroyed(); }

// Drawn canvases, topmost first.
std::vector<const Canvas*> canvasesTopmostFirst() {
    std::vector<const Canvas*> canvases;
    for (const Canvas* c : Engine::current().canvases().all() | std::views::reverse)
        if (c->isDrawn()) canvases.push_back(c);
    // Stable, so that between equals the later canvas stays first.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->drawnOver(*b); });
    return canvases;
}

// The object's own handler of type T, or its nearest ancestor's.
template <class T>
T* handlerOf(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (T* handler = t->gameObject().getComponent<T>(); handler && live(*handler)) return handler;
    return nullptr;
}

}  // namespace

EventSystem::EventSystem() : entry_(Engine::current().eventSystems(), *this) {}

EventSystem* EventSystem::current() {
    for (EventSystem* system : Engine::current().eventSystems().all())
        if (live(*system)) return system;
    return nullptr;
}

GameObject* EventSystem::raycast(Vec2 screenPoint) const {
    for (const Canvas* canvas : canvasesTopmostFirst())
        if (GameObject* hit = hitTargets_.hitAt(*canvas, screenPoint)) return hit;
    return nullptr;
}

bool EventSystem::isPointerOver(Vec2 screenPoint) const { return raycast(screenPoint) != nullptr; }

bool EventSystem::isPointerOverInterface(int fingerId) const {
    for (const Touch& touch : Engine::current().input().touches())
        if (touch.fingerId == fingerId) return isPointerOver(touch.position);
    return false;
}

void EventSystem::update() {
    if (current() != this) return;
    const Input& input = Engine::current().input();
    for (const Touch& touch : input.touches()) {
        switch (touch.phase) {
            case TouchPhase::Began: press(touch); break;
            case TouchPhase::Moved: drag(touch); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: release(touch, true); break;
            case TouchPhase::Canceled: release(touch, false); break;
        }
    }
    scrollWheel(input);
    keyboard_.update(input);
}

void EventSystem::onDisable() {
    for (const Pointer& p : pointers_)
        if (Button* button = p.button.get()) button->pressed_ = false;
    pointers_.clear();
    keyboard_.clear();
}

void EventSystem::press(const Touch& touch) {
    std::erase_if(pointers_, [&](const Pointer& p) { return p.fingerId == touch.fingerId; });
    GameObject* hit = raycast(touch.position);
    Slider* pressedSlider = handlerOf<Slider>(hit);
    // A press on a slider stays the slider's.
    const Pointer pointer{touch.fingerId, handlerOf<Button>(hit), pressedSlider, pressedSlider ? nullptr : handlerOf<ScrollRect>(hit),
                          touch.position};
    pointers_.push_back(pointer);
    if (Button* button = pointer.button.get()) button->pressed_ = true;
    if (Slider* slider = pointer.slider.get()) slider->setValueFromScreenPoint(touch.position);
}

void EventSystem::drag(const Touch& touch) {
    for (Pointer& p : pointers_) {
        if (p.fingerId != touch.fingerId) continue;
        follow(p, touch.position);
        // A copy: the slider's listeners may change the pointers.
        const ComponentRef<Slider> slider = p.slider;
        if (Slider* s = slider.get()) s->setValueFromScreenPoint(touch.position);
        return;
    }
}

// Once the pointer has moved far enough from where it went down, the press is the scroll rect's:
// the button loses it, and from then on the content follows every move.
void EventSystem::follow(Pointer& pointer, Vec2 screenPoint) {
    ScrollRect* scroll = pointer.scroll.get();
    if (!scroll || !live(*scroll) || !scroll->vertical) return;
    if (!pointer.dragging) {
        const Vec2 moved = screenPoint - pointer.followedTo;
        if (!(std::hypot(moved.x, moved.y) > scroll->dragThreshold)) return;
        pointer.dragging = true;
        if (Button* button = pointer.button.get()) button->pressed_ = false;
        pointer.button = nullptr;
    }
    scroll->dragBy(screenPoint.y - pointer.followedTo.y);
    pointer.followedTo = screenPoint;
}

void EventSystem::scrollWheel(const Input& input) const {
    const float notches = input.mouseScrollDelta().y;
    if (notches == 0) return;
    if (ScrollRect* scroll = handlerOf<ScrollRect>(raycast(input.mousePosition()))) scroll->scrollWheel(notches);
}

void EventSystem::release(const Touch& touch, bool completed) {
    const auto it = std::ranges::find(pointers_, touch.fingerId, &Pointer::fingerId);
    if (it == pointers_.end()) return;
    // A pointer can move and lift within one frame: its last move may still make it a drag.
    if (completed) follow(*it, touch.position);
    // Taken out first: listeners may disable this system, which clears the pointers.
    const Pointer pointer = *it;
    pointers_.erase(it);
    Slider* slider = pointer.slider.get();
    if (completed && slider) slider->setValueFromScreenPoint(touch.position);
    Button* button = pointer.button.get();
    if (!button) return;
    button->pressed_ = false;
    if (completed && handlerOf<Button>(raycast(touch.position)) == button) button->click();
}

}  // namespace quartet::engine
