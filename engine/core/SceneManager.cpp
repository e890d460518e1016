/*
 * Queues scene loads and unloads by name and carries them out when applyRequests runs. A load
 * looks up the registered builder, appends a new scene to loaded_ and runs the builder on it; an
 * unload passes the scene to the engine's destroyScene before freeing it. active_ is null or
 * points to a scene in loaded_, and both paths keep it so.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

#include <utility>

namespace quartet::engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true)) {}

// Registering a name again replaces its builder.
void SceneManager::registerScene(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

void SceneManager::loadScene(const std::string& name, bool additive) {
    requests_.push_back({name, additive ? Request::Kind::Additive : Request::Kind::Single});
}

void SceneManager::unloadScene(const std::string& name) { requests_.push_back({name, Request::Kind::Unload}); }

Scene* SceneManager::find(const std::string& name) const {
    for (auto& s : loaded_)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool SceneManager::isLoaded(const std::string& name) const { return find(name) != nullptr; }

void SceneManager::applyRequests() {
    // Builders and awake may ask for more; those wait for the next frame.
    for (auto& r : std::exchange(requests_, {})) {
        switch (r.kind) {
            case Request::Kind::Single:
                while (!loaded_.empty()) unload(*loaded_.front());
                build(r.name);
                break;
            case Request::Kind::Additive:
                build(r.name);
                break;
            case Request::Kind::Unload:
                if (Scene* s = find(r.name)) unload(*s);
                else engine_.log().warning("unloadScene: no loaded scene is named " + r.name);
                break;
        }
    }
}

void SceneManager::build(const std::string& name) {
    auto builder = builders_.find(name);
    if (builder == builders_.end()) {
        engine_.log().error("loadScene: no scene is registered as " + name);
        return;
    }
    loaded_.push_back(std::make_unique<Scene>(name, false));
    Scene& scene = *loaded_.back();
    // A single load has emptied loaded_ by now, so its scene becomes active; an additive one does
    // only when none is.
    if (!active_) active_ = &scene;
    engine_.pushBuildingScene(&scene);
    {
        // The inner block closes this scope before popBuildingScene, so the scene is still pushed
        // when the scope ends.
        Engine::BuildScope build;
        builder->second(scene);
    }
    engine_.popBuildingScene();
}

void SceneManager::unload(Scene& scene) {
    engine_.destroyScene(scene);
    // Must precede the erase, which frees scene. With A and B loaded and A active, unloading A
    // makes B active.
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(loaded_, [&](auto& s) { return s.get() == &scene; });
    if (!active_ && !loaded_.empty()) active_ = loaded_.front().get();
}

void SceneManager::clear() {
    requests_.clear();
    loaded_.clear();
    active_ = nullptr;
}

}  // namespace quartet::engine
