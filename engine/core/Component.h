#pragma once
// Base of every behaviour. Lifecycle, in order: awake (at creation if the object is active, else
// at its first activation), onEnable, start (once, before the first update), update every frame,
// fixedUpdate every fixed step, onTriggerEnter2D from the physics step, onDisable, onDestroy.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace quartet::engine {

class BoxCollider2D;

class Component : public Trackable {
public:
    /// A component not yet on an object; GameObject::addComponent attaches it.
    Component() = default;
    ~Component() override;

    /// The object this component belongs to; it outlives the component.
    GameObject& gameObject() const { return *object_; }
    /// Its object's transform.
    Transform& transform() const { return object_->transform(); }
    /// A sibling component of type T, or nullptr.
    template <class T>
    T* getComponent() const {
        return object_->getComponent<T>();
    }

    /// The component as class T (its own class or one it derives from), or nullptr.
    template <class T>
    T* as() {
        static_assert(std::is_base_of_v<Component, T>, "components are found by a component class");
        return type_->isA(ComponentType::of<T>(), *this) ? static_cast<T*>(this) : nullptr;
    }

    /// The component's own enabled flag.
    bool enabled() const { return enabled_; }
    /// Enables or disables; onEnable / onDisable run before this returns when the object is active.
    void setEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Once, at creation when the object is active, else at its first activation.
    virtual void awake() {}
    /// After creation, and at every later enable or activation.
    virtual void onEnable() {}
    /// Once, before the component's first update.
    virtual void start() {}
    /// Every frame, once started, while enabled on an active object.
    virtual void update() {}
    /// Every fixed step of scaled time, once started, while enabled on an active object.
    virtual void fixedUpdate() {}
    /// A trigger collider of this object began to overlap another collider.
    virtual void onTriggerEnter2D(BoxCollider2D& /*other*/) {}
    /// When the component is disabled, or its object deactivated or destroyed.
    virtual void onDisable() {}
    /// Once, when the component or its object is destroyed.
    virtual void onDestroy() {}
    /// The application lost focus (paused = true) or regained it.
    virtual void onApplicationPause(bool /*paused*/) {}

    /// Starts a routine on this component: its body runs at once up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    /// Stops one routine of this component; an ended or empty handle is ignored.
    void stopRoutine(const RoutineHandle& handle);
    /// Stops every routine of this component.
    void stopAllRoutines();

protected:
    /// Stores this component in a class-wide singleton field; the field is cleared when this
    /// same component is destroyed.
    template <class T>
    void bindInstance(T*& slot) {
        slot = static_cast<T*>(this);
        T* self = slot;
        instanceClearers_.push_back([&slot, self] {
            if (slot == self) slot = nullptr;
        });
    }

private:
    friend class Engine;
    friend class GameObject;

    // Only components whose class defines update or fixedUpdate are called every frame or step.
    template <class T>
    void noteCallsOf() {
        type_ = &ComponentType::of<T>();
        updates_ = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        fixedUpdates_ = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
    }

    GameObject* object_ = nullptr;
    const ComponentType* type_ = &ComponentType::of<Component>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // onEnable ran without a matching onDisable
    bool started_ = false;
    bool parked_ = false;  // not started and not live: out of the start list until it becomes live
    bool destroyed_ = false;
    std::uint64_t creationIndex_ = 0;  // its place in creation order, for the start list
    // False when the class leaves update (fixedUpdate) as it is here: the frame then skips it.
    bool updates_ = true;
    bool fixedUpdates_ = true;
    std::vector<RoutineHandle> routines_;
    std::vector<std::function<void()>> instanceClearers_;
};

template <class T>
T* componentAs(Component& component) {
    return component.as<T>();
}

/// A weak handle to a component.
template <class T>
using ComponentRef = Ref<T>;

}  // namespace quartet::engine
