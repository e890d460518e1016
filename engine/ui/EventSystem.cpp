#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <ranges>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace quartet::engine {

namespace {

bool live(const Component& c) { return c.isActiveAndEnabled() && !c.gameObject().isDestroyed(); }

// True when canvas a is drawn over canvas b.
bool drawnOver(const Canvas& a, const Canvas& b) {
    if (a.isOverlay() != b.isOverlay()) return a.isOverlay();
    if (!a.isOverlay()) {
        const float da = a.worldCamera->depth, db = b.worldCamera->depth;
        if (da != db) return da > db;
    }
    return a.sortingOrder > b.sortingOrder;
}

// Drawn canvases, topmost first.
std::vector<const Canvas*> canvasesTopmostFirst() {
    std::vector<const Canvas*> canvases;
    for (const Canvas* c : Canvas::all() | std::views::reverse)
        if (c->isDrawn()) canvases.push_back(c);
    // Stable, so that between equals the later canvas stays first.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return drawnOver(*a, *b); });
    return canvases;
}

// The topmost hit in an object's subtree: children are drawn after their parent, later siblings
// after earlier ones. A nested canvas is cast on its own.
GameObject* hitIn(GameObject& object, Vec2 point) {
    if (!object.activeInHierarchy() || object.isDestroyed()) return nullptr;
    for (Transform* child : object.transform().children() | std::views::reverse) {
        if (child->gameObject().getComponent<Canvas>()) continue;
        if (GameObject* hit = hitIn(child->gameObject(), point)) return hit;
    }
    const Graphic* graphic = object.getComponent<Graphic>();
    if (!graphic || !graphic->raycastTarget || !live(*graphic)) return nullptr;
    const RectTransform* rt = graphic->rectTransform();
    return rt && rt->screenRect().contains(point) ? &object : nullptr;
}

// The object's own handler of type T, or its nearest ancestor's.
template <class T>
T* handlerOf(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (T* handler = t->gameObject().getComponent<T>(); handler && live(*handler)) return handler;
    return nullptr;
}

}  // namespace

EventSystem::EventSystem() { enlist(this); }

EventSystem::~EventSystem() { delist(this); }

EventSystem* EventSystem::current() {
    for (EventSystem* system : all())
        if (live(*system)) return system;
    return nullptr;
}

GameObject* EventSystem::raycast(Vec2 screenPoint) const {
    for (const Canvas* canvas : canvasesTopmostFirst())
        if (GameObject* hit = hitIn(canvas->gameObject(), screenPoint)) return hit;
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
    for (const Touch& touch : Engine::current().input().touches()) {
        switch (touch.phase) {
            case TouchPhase::Began: press(touch); break;
            case TouchPhase::Moved: drag(touch); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: release(touch, true); break;
            case TouchPhase::Canceled: release(touch, false); break;
        }
    }
}

void EventSystem::onDisable() {
    for (const Pointer& p : pointers_)
        if (Button* button = p.button.get()) button->pressed_ = false;
    pointers_.clear();
}

void EventSystem::press(const Touch& touch) {
    std::erase_if(pointers_, [&](const Pointer& p) { return p.fingerId == touch.fingerId; });
    GameObject* hit = raycast(touch.position);
    const Pointer pointer{touch.fingerId, handlerOf<Button>(hit), handlerOf<Slider>(hit)};
    pointers_.push_back(pointer);
    if (Button* button = pointer.button.get()) button->pressed_ = true;
    if (Slider* slider = pointer.slider.get()) slider->setValueFromScreenPoint(touch.position);
}

void EventSystem::drag(const Touch& touch) {
    for (const Pointer& p : pointers_) {
        if (p.fingerId != touch.fingerId) continue;
        // A copy: the slider's listeners may change the pointers.
        const ComponentRef<Slider> slider = p.slider;
        if (Slider* s = slider.get()) s->setValueFromScreenPoint(touch.position);
        return;
    }
}

void EventSystem::release(const Touch& touch, bool completed) {
    const auto it = std::ranges::find(pointers_, touch.fingerId, &Pointer::fingerId);
    if (it == pointers_.end()) return;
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
