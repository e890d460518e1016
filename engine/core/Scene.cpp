/*
 * Makes prototypes through the current engine and records each in prototypes_; root objects are
 * found by filtering the engine's objects on each call, as the scene keeps no list of them.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace quartet::engine {

GameObject& Scene::makePrototype(std::string name, GameObject::Factory factory) {
    GameObject& prototype = Engine::current().createPrototype(std::move(name), std::move(factory));
    prototypes_.emplace_back(prototype);
    return prototype;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    Engine::current().forEachObject([&](GameObject& o) {
        if (o.scene() == this && !o.transform().parent() && !o.isDestroyed()) roots.push_back(&o);
    });
    return roots;
}

}  // namespace quartet::engine
