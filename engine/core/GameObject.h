#pragma once
// A scene object: name, tag, active flag, transform and components. Objects are owned by the
// engine; destroy() takes effect at the end of the frame, after which every Ref reads empty.
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace quartet::engine {

class Component;
class Scene;

/// The component as class T, or nullptr (Component::as, usable before Component is complete).
template <class T>
T* componentAs(Component& component);

class GameObject : public Trackable {
public:
    /// Builds a prototype's copy (or the prototype itself) onto a fresh root object.
    using Factory = std::function<void(GameObject&)>;

    /// An object of a scene (nullptr for a prototype); only the engine makes objects.
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    /// The name find() looks for.
    const std::string& name() const { return name_; }
    /// Renames the object.
    void setName(std::string name) { name_ = std::move(name); }
    /// The tag findWithTag() looks for; "Untagged" until set.
    const std::string& tag() const { return tag_; }
    /// Sets the tag.
    void setTag(std::string tag) { tag_ = std::move(tag); }
    /// True when the object has exactly that tag.
    bool compareTag(const std::string& tag) const { return tag_ == tag; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// True when this object and every ancestor are active (and the object is in a scene).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; onEnable / onDisable of the affected components run before this returns.
    void setActive(bool active);

    /// The object's position, rotation, scale and place in the hierarchy.
    Transform& transform() { return transform_; }
    /// The object's position, rotation, scale and place in the hierarchy.
    const Transform& transform() const { return transform_; }
    /// The scene this object belongs to; nullptr for a prototype.
    Scene* scene() const { return scene_; }
    /// True once destroy() was called on this object or an ancestor.
    bool isDestroyed() const { return destroyed_; }

    /// Adds a component of type T; it wakes now, or when a build in progress ends.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        ref.template noteCallsOf<T>();
        attach(std::move(component));
        return ref;
    }
    /// The first component of type T (or derived from it), or nullptr.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (T* t = componentAs<T>(*c)) return t;
        return nullptr;
    }
    /// Every component of the object, in the order added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Marks this object to move to the persistent scene, surviving later scene loads.
    void dontDestroyOnLoad();

private:
    friend class Engine;
    void attach(std::unique_ptr<Component> component);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool silenced_ = false;  // destroyed during its own awake: no further lifecycle calls
    bool isPrototype_ = false;
    bool finalized_ = false;  // teardown callbacks have run
    Scene* scene_;
    Factory factory_;  // set on prototypes
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

/// A weak handle to an object; the name the game's fields use.
using ObjectRef = Ref<GameObject>;

}  // namespace quartet::engine
