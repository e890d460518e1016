#pragma once
// An engine context: every object, the clock, input, scenes, physics, the lists of what is drawn,
// routines, the log, random numbers and the services. The game reaches the current one through
// Engine::current(); each test and tool run makes a fresh one, and tearing it down destroys every
// object, so no state survives. A new engine is current until it ends (engines end in the reverse
// order of their making); CurrentScope switches to another live one. Components enlist in the
// engine that is current when they are made, so an engine's objects are built while it is current;
// its own frames, settling and teardown make it current by themselves.
//
// One frame (runFrame): time, fixed steps, input, start, update, continuations, drawing, end of
// frame, destruction and scene changes; each step is described in docs/engine-semantics.md.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/Haptics.h"
#include "engine/services/Services.h"
#include "engine/services/SystemFunctions.h"

namespace quartet::engine {

class Component;
class Physics2D;
class Camera;
class SpriteRenderer;
class ParticleSystem;
class Canvas;
class EventSystem;
class AudioMixer;
class HttpClient;
class MusicClock;
class SettingsStore;
class Resources;
class PictureCache;

class Engine {
public:
    /// Makes the engine current until it ends; the engine current before comes back then.
    Engine();
    /// Destroys every object and scene of this engine; it must be the current one.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; asking when none exists is a programmer's mistake.
    static Engine& current();
    /// True while some engine is current.
    static bool exists() { return current_ != nullptr; }

    /// Makes an engine current while the scope lasts, then restores the one current before.
    class CurrentScope {
    public:
        /// Makes the engine current.
        explicit CurrentScope(Engine& engine);
        /// Restores the engine that was current before.
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        Engine* outer_;
    };

    /// The frame clock: frame times, the time scale and fixed steps.
    Time& time() { return time_; }
    /// This frame's touches and keys.
    Input& input() { return input_; }
    /// Runs this engine's routines and operations; other threads post work to the main thread here.
    Scheduler& scheduler() { return scheduler_; }
    /// Where the engine and the game write their log lines.
    Log& log() { return log_; }
    /// The random numbers of this engine; seeded, so runs repeat.
    Random& random() { return random_; }
    /// Frame rate, quit, screen time-out and the platform, as the backend reads them.
    Application& application() { return application_; }
    /// The drawable area in pixels, as the backend reports it.
    Screen& screen() { return screen_; }
    /// Registers, loads and unloads scenes.
    SceneManager& scenes() { return scenes_; }
    /// Point and ray queries over this engine's box colliders.
    Physics2D& physics() { return *physics_; }
    /// Mixes every playing voice; the audio device pulls from it.
    AudioMixer& audio() { return *audio_; }
    /// The cameras made in this engine, in creation order.
    Registry<Camera>& cameras() { return cameras_; }
    /// The sprite renderers made in this engine, in creation order.
    Registry<SpriteRenderer>& spriteRenderers() { return spriteRenderers_; }
    /// The particle systems made in this engine, in creation order.
    Registry<ParticleSystem>& particleSystems() { return particleSystems_; }
    /// The canvases made in this engine, in creation order.
    Registry<Canvas>& canvases() { return canvases_; }
    /// The event systems made in this engine, in creation order.
    Registry<EventSystem>& eventSystems() { return eventSystems_; }
    /// The HTTP(S) client; made with default settings at first use unless the program set one.
    HttpClient& http();
    /// Puts the program's configured HTTP client in place of the default one.
    void setHttp(std::unique_ptr<HttpClient> http);
    /// Locks frame time to the song of a run while it plays (the wall clock otherwise).
    MusicClock& musicClock() { return *musicClock_; }
    /// The haptics front; a counting one unless a backend sets a real one.
    Haptics& haptics() { return *haptics_; }
    /// Puts a backend's haptics in place of the counting one.
    void setHaptics(std::unique_ptr<Haptics> haptics) { haptics_ = std::move(haptics); }
    /// The share sheet and link opening; a recording front unless a backend sets a real one.
    SystemFunctions& systemFunctions() { return *systemFunctions_; }
    /// Puts a backend's share sheet and link opening in place of the recording ones.
    void setSystemFunctions(std::unique_ptr<SystemFunctions> functions) { systemFunctions_ = std::move(functions); }
    /// Ads, analytics and attribution; local ones unless the program sets others.
    Services& services() { return *services_; }
    /// The settings store; an in-memory one until the program opens its file.
    SettingsStore& settings() { return *settings_; }
    /// Puts the program's settings store (its file) in place of the in-memory one; while it cannot
    /// save, the notices say so.
    void setSettings(std::unique_ptr<SettingsStore> settings);
    /// Pictures decoded from their sources at the size they are drawn, within a budget.
    PictureCache& pictures() { return *pictures_; }
    /// The messages for the player that a backend shows over the game.
    Notices& notices() { return notices_; }
    /// The files packaged with the program, by name; none are found until the program names their folder.
    const Resources& resources() const { return *resources_; }
    /// Names the packaged files the program found.
    void setResources(Resources resources);

    /// Makes an object, as a child of parent, or as a root of the scene being built (else the active scene).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// Builds a fresh copy of a prototype with the prototype's factory; it wakes once built.
    GameObject& instantiate(const GameObject& prototype, Transform* parent = nullptr);
    /// Marks an object and its descendants for destruction at the end of the frame; their
    /// routines stop now.
    void destroy(GameObject& object);
    /// Marks one component for destruction at the end of the frame.
    void destroy(Component& component);
    /// The first active object with that name, in creation order, or nullptr.
    GameObject* find(const std::string& name) const;
    /// The first active object with that tag, in creation order, or nullptr.
    GameObject* findWithTag(const std::string& tag) const;

    /// While one exists, new components wait to wake until the outermost scope ends: a scene or
    /// a copy is built completely (objects, components, scene-set fields) before anything wakes.
    class BuildScope {
    public:
        /// Opens a build in the current engine.
        BuildScope();
        /// Closes the build; the outermost one wakes what was built, in creation order.
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    /// Runs one frame that lasted realSeconds of wall-clock time.
    void runFrame(double realSeconds);
    /// Called in step 7; a backend draws the engine's model there.
    void setDrawHandler(std::function<void()> draw) { draw_ = std::move(draw); }
    /// The application lost (paused = true) or regained focus; components hear it at the next input step.
    void reportFocus(bool focused);
    /// Carries out pending destruction and scene requests now (start-up, before the first frame).
    void settle();

    /// Calls f for every object not yet destroyed, prototypes included, in creation order.
    template <class F>
    void forEachObject(F&& f) const {
        for (auto& o : objects_) f(*o);
    }
    /// Number of live objects, prototypes included.
    std::size_t objectCount() const { return objects_.size(); }

private:
    // Objects, components and scenes notify their engine through these.
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;

    void activeChanged(GameObject& object);
    void hierarchyChanged(GameObject& object);
    void componentAttached(Component& component);
    void componentEnabledChanged(Component& component);
    void moveToScene(GameObject& root, Scene* scene);
    void destroyScene(Scene& scene);
    GameObject& createPrototype(std::string name, GameObject::Factory factory);
    Scene* sceneBeingBuilt() const { return building_.empty() ? nullptr : building_.back(); }
    void pushBuildingScene(Scene* scene) { building_.push_back(scene); }
    void popBuildingScene() { building_.pop_back(); }

    void refreshActive(GameObject& object);
    void applyActive(GameObject& object, bool parentActive);
    void wake(Component& component);
    void unpark(Component& component);
    void disable(Component& component);
    void endBuild();
    void runFixedSteps();
    void deliverFocus();
    void runStart();
    void runUpdate();
    void destroyPending();
    void destroyNow(GameObject& object);
    void markDestroyed(GameObject& object);

    static inline Engine* current_ = nullptr;

    Engine* outer_;  // the engine current before this one was made
    Log log_;
    Notices notices_;
    Time time_;
    Scheduler scheduler_{time_, log_};
    Input input_;
    Random random_;
    Application application_;
    Screen screen_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<AudioMixer> audio_;
    std::unique_ptr<MusicClock> musicClock_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<PictureCache> pictures_;
    std::unique_ptr<Haptics> haptics_ = std::make_unique<CountingHaptics>();
    std::unique_ptr<SystemFunctions> systemFunctions_ = std::make_unique<RecordingSystemFunctions>();
    std::unique_ptr<Services> services_ = std::make_unique<Services>(scheduler_, log_);
    std::unique_ptr<HttpClient> http_;  // made at first use: most engines never download
    SceneManager scenes_{*this};
    // Before the objects, so every component can still leave its registry when it is destroyed.
    Registry<Camera> cameras_;
    Registry<SpriteRenderer> spriteRenderers_;
    Registry<ParticleSystem> particleSystems_;
    Registry<Canvas> canvases_;
    Registry<EventSystem> eventSystems_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Component*> components_;                // creation order
    std::vector<Component*> unstarted_;                 // creation order: not started yet, live or not yet looked at
    std::vector<Component*> updaters_;                  // creation order: those that define update
    std::vector<Component*> fixedUpdaters_;             // creation order: those that define fixedUpdate
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<Component*> pendingWake_;
    std::vector<Scene*> building_;
    int buildDepth_ = 0;
    std::uint64_t nextCreationIndex_ = 0;
    bool unstartedOutOfOrder_ = false;  // a component rejoined the start list at its end
    bool anyDestroyed_ = false;
    GameObject* waking_ = nullptr;
    std::vector<bool> focusChanges_;
    std::function<void()> draw_;
};

/// The current engine, for brevity in game code.
inline Engine& engine() { return Engine::current(); }
/// The current engine's frame clock.
inline Time& time() { return Engine::current().time(); }
/// The current engine's touches and keys.
inline Input& input() { return Engine::current().input(); }
/// The current engine's random numbers.
inline Random& random() { return Engine::current().random(); }
/// Writes a line to the current engine's log.
inline void log(std::string_view text) { Engine::current().log().write(text); }
/// Writes a warning (a fallback was taken) to the current engine's log.
inline void logWarning(std::string_view text) { Engine::current().log().warning(text); }
/// Writes an error (something was lost or does not work) to the current engine's log.
inline void logError(std::string_view text) { Engine::current().log().error(text); }
/// Marks an object of the current engine for destruction at the end of the frame.
inline void destroy(GameObject& object) { Engine::current().destroy(object); }
/// Builds a fresh copy of a prototype in the current engine.
inline GameObject& instantiate(const GameObject& prototype, Transform* parent = nullptr) {
    return Engine::current().instantiate(prototype, parent);
}

}  // namespace quartet::engine
