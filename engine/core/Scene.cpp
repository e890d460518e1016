/*
 * Has the current engine create a prototype and keeps a reference to it in the scene's own list.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace quartet::engine {

GameObject& Scene::makePrototype(std::string name, GameObject::Factory factory) {
    GameObject& prototype = Engine::current().createPrototype(std::move(name), std::move(factory));
    prototypes_.emplace_back(prototype);
    return prototype;
}

}  // namespace quartet::engine
