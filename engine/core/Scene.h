#pragma once
// A loaded scene: a name and the prototypes its builder made. Objects know their scene; the
// persistent scene holds the objects marked to survive scene loads.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace quartet::engine {

class Scene {
public:
    /// A scene under a name; the scene manager makes scenes as it loads them.
    Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}

    /// The name the scene was registered under.
    const std::string& name() const { return name_; }
    /// True for the scene of objects that survive loads.
    bool persistent() const { return persistent_; }

    /// Builds a prototype: a template object outside every scene, kept inactive, whose
    /// components can be read; instantiate() runs the same factory for each copy. It lives as
    /// long as this scene.
    GameObject& makePrototype(std::string name, GameObject::Factory factory);

private:
    friend class SceneManager;
    friend class Engine;
    std::string name_;
    bool persistent_;
    std::vector<ObjectRef> prototypes_;
};

}  // namespace quartet::engine
