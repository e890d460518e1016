/*
 * Records an object's own flag or new component first, then hands the consequences to the current
 * engine, so that engine must be the one owning the object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace quartet::engine {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    Engine::current().activeChanged(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner and list entry are set before the engine is told, because the component may wake
    // inside that call.
    c.object_ = this;
    components_.push_back(std::move(component));
    Engine::current().componentAttached(c);
}

void GameObject::dontDestroyOnLoad() {
    Engine& e = Engine::current();
    Transform& root = transform_.root();
    if (&root != &transform_) e.log().warning("dontDestroyOnLoad works on root objects; moving the root of " + name_);
    // With A over B over C, a call on C passes A.
    e.moveToScene(root.gameObject(), &e.scenes().persistentScene());
}

}  // namespace quartet::engine
