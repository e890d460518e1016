#pragma once
// Scenes are registered by name with a builder; loads and unloads are requests that take effect
// at the end of the frame. A single load replaces every loaded scene but the persistent one; an
// additive load builds beside them. A scene is built completely before any of its components wakes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace quartet::engine {

class Engine;

class SceneManager {
public:
    /// Makes a scene's objects; it runs inside a build, so nothing wakes until it returns.
    using Builder = std::function<void(Scene&)>;

    /// The scenes of one engine; the engine makes its own.
    explicit SceneManager(Engine& engine);

    /// Registers a scene under a name.
    void registerScene(const std::string& name, Builder builder);
    /// Asks for a scene to be loaded at the end of the frame.
    void loadScene(const std::string& name, bool additive = false);
    /// Asks for the first loaded scene of that name to be unloaded at the end of the frame.
    void unloadScene(const std::string& name);
    /// True when a scene of that name is loaded.
    bool isLoaded(const std::string& name) const;
    /// The loaded scene of that name, or nullptr.
    Scene* find(const std::string& name) const;
    /// The scene new root objects go to outside a build: the last scene loaded singly.
    Scene* activeScene() const { return active_; }
    /// The scene of the objects that survive scene loads.
    Scene& persistentScene() { return *persistent_; }

private:
    friend class Engine;

    // Frame step 9: carries out the requests in the order made.
    void applyRequests();
    // Destroys every scene (engine teardown).
    void clear();

    struct Request {
        std::string name;
        enum class Kind { Single, Additive, Unload } kind;
    };

    void build(const std::string& name);
    void unload(Scene& scene);

    Engine& engine_;
    std::map<std::string, Builder> builders_;
    std::vector<Request> requests_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    Scene* active_ = nullptr;
};

}  // namespace quartet::engine
