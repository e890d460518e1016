/*
 * Carries objects and components from creation through waking, starting and updating to
 * destruction, and steps the frame around them. objects_ owns the objects, while the component
 * lists hold plain pointers, so an entry must leave those lists before its component is freed.
 * Creation and activation lead to wake, either at once or, while a build scope is open, through
 * pendingWake_. Destruction has two phases: destroy marks and queues, and destroyPending later
 * runs the teardown callbacks and frees. Passes over the components therefore go by index up to a
 * count taken beforehand and check each entry's flags.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/InterfaceSounds.h"
#include "engine/audio/MusicClock.h"
#include "engine/core/Component.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/PictureCache.h"
#include "engine/storage/Resources.h"
#include "engine/storage/SettingsStore.h"

namespace quartet::engine {

// outer_ is filled before the body overwrites current_, so engines nest like a stack: with A
// current, making B stores A in B, and ending B brings A back.
Engine::Engine()
    : outer_(current_), physics_(std::make_unique<Physics2D>()), audio_(std::make_unique<AudioMixer>()),
      interfaceSounds_(std::make_unique<InterfaceSounds>()), musicClock_(std::make_unique<MusicClock>(*audio_)),
      pictures_(std::make_unique<PictureCache>(log_, PictureCache::DEFAULT_BUDGET, [this] { return time_.frameCount(); })) {
    current_ = this;
    settings_ = std::make_unique<SettingsStore>(SettingsStore::inMemory(log_));
    resources_ = std::make_unique<Resources>();
}

Engine::~Engine() {
    assert(current_ == this && "engines end in the reverse order of their making, with no other engine made current");
    // Teardown callbacks may make objects of their own; repeat until none is left.
    while (!objects_.empty()) {
        for (auto& object : objects_) destroy(*object);
        destroyPending();
    }
    scenes_.clear();
    current_ = outer_;
}

Engine& Engine::current() {
    assert(current_ && "no engine exists");
    return *current_;
}

Engine::CurrentScope::CurrentScope(Engine& engine) : outer_(std::exchange(current_, &engine)) {}

Engine::CurrentScope::~CurrentScope() { current_ = outer_; }

void Engine::setSettings(std::unique_ptr<SettingsStore> settings) {
    static constexpr std::string_view SOURCE = "settings";
    settings_ = std::move(settings);
    settings_->onSaveProblem([this](const std::optional<std::string>& problem) {
        if (problem) notices_.show(SOURCE, "Progress cannot be saved: " + *problem);
        else notices_.clear(SOURCE);
    });
}

void Engine::setResources(Resources resources) { *resources_ = std::move(resources); }

HttpClient& Engine::http() {
    if (!http_) http_ = std::make_unique<HttpClient>(scheduler_, log_);
    return *http_;
}

void Engine::setHttp(std::unique_ptr<HttpClient> http) { http_ = std::move(http); }

// ---- objects ----

GameObject& Engine::createObject(std::string name, Transform* parent) {
    assert(current_ == this && "an engine's objects are made while it is current (Engine::CurrentScope)");
    // The parent's scene wins, then the scene being built, then the active one, so a child starts
    // in its parent's scene even while another scene is being built.
    Scene* scene = parent ? parent->gameObject().scene() : (sceneBeingBuilt() ? sceneBeingBuilt() : scenes_.activeScene());
    objects_.push_back(std::make_unique<GameObject>(std::move(name), scene));
    GameObject& object = *objects_.back();
    ++hierarchyVersion_;
    if (parent) {
        object.isPrototype_ = parent->gameObject().isPrototype_;
        object.transform().setParentKeepLocal(parent);
    } else {
        refreshActive(object);
    }
    return object;
}

GameObject& Engine::createPrototype(std::string name, GameObject::Factory factory) {
    assert(current_ == this && "an engine's objects are made while it is current (Engine::CurrentScope)");
    BuildScope build;
    objects_.push_back(std::make_unique<GameObject>(std::move(name), nullptr));
    GameObject& prototype = *objects_.back();
    // Set before the factory runs, so that children it adds through createObject inherit the flag
    // and stay inactive.
    prototype.isPrototype_ = true;
    prototype.activeSelf_ = false;
    prototype.factory_ = std::move(factory);
    prototype.factory_(prototype);
    return prototype;
}

GameObject& Engine::instantiate(const GameObject& prototype, Transform* parent) {
    assert(prototype.factory_ && "instantiate needs a prototype made by Scene::makePrototype");
    // The copy comes from running the factory again; apart from the name ("Note" gives
    // "Note(Clone)"), the prototype's present state is not read. When awake calls this during
    // endBuild, the scopes nest and the copy is returned before it has woken.
    BuildScope build;
    GameObject& copy = createObject(prototype.name() + "(Clone)", parent);
    prototype.factory_(copy);
    return copy;
}

GameObject* Engine::find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->tag_ == tag) return o.get();
    return nullptr;
}

void Engine::moveToScene(GameObject& root, Scene* scene) {
    root.scene_ = scene;
    for (Transform* child : root.transform().children()) moveToScene(child->gameObject(), scene);
}

// ---- activation and lifecycle ----

void Engine::activeChanged(GameObject& object) {
    ++hierarchyVersion_;
    refreshActive(object);
}

void Engine::hierarchyChanged(GameObject& object) {
    ++hierarchyVersion_;
    if (object.destroyed_) return;
    if (Transform* parent = object.transform().parent()) moveToScene(object, parent->gameObject().scene());
    refreshActive(object);
}

void Engine::refreshActive(GameObject& object) {
    const Transform* parent = object.transform().parent();
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : (object.scene_ != nullptr && !object.isPrototype_);
    applyActive(object, parentActive);
}

void Engine::applyActive(GameObject& object, bool parentActive) {
    const bool active = parentActive && object.activeSelf_ && !object.isPrototype_;
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    ++hierarchyVersion_;
    // Callbacks may add components; those added now wake on their own.
    const std::size_t count = object.components_.size();
    // A callback may switch this object back; the nested call has then dealt with its components,
    // so the loop stops once the state differs from the one it is spreading.
    for (std::size_t i = 0; i < count && object.activeInHierarchy_ == active; ++i) {
        Component& c = *object.components_[i];
        if (!active) disable(c);
        else if (buildDepth_ > 0 && !c.awoken_) pendingWake_.push_back(&c);
        else wake(c);
    }
    // Copied because callbacks below may reparent children. They get the object's present state
    // rather than active, which a callback may have made out of date.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) applyActive(child->gameObject(), object.activeInHierarchy_);
}

void Engine::wake(Component& c) {
    GameObject& object = *c.object_;
    if (object.destroyed_ || c.destroyed_ || !object.activeInHierarchy_) return;
    if (!c.awoken_) {
        // Set before the call, so that a nested wake or a second entry in pendingWake_ does not
        // run awake again.
        c.awoken_ = true;
        // Lets markDestroyed notice an object destroyed during its own awake. The previous value
        // is put back because awake may wake other objects.
        GameObject* outer = std::exchange(waking_, &object);
        c.awake();
        waking_ = outer;
        if (object.destroyed_ || c.destroyed_ || !object.activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.live_) {
        c.live_ = true;
        unpark(c);
        c.onEnable();
    }
}

void Engine::unpark(Component& c) {
    if (!c.parked_) return;
    c.parked_ = false;
    // Appending breaks creation order, so runStart is told to sort: index 4 coming back behind 7
    // and 9 gives 7, 9, 4, sorted to 4, 7, 9.
    unstarted_.push_back(&c);
    unstartedOutOfOrder_ = true;
}

void Engine::disable(Component& c) {
    if (c.live_) {
        c.live_ = false;
        c.onDisable();
    }
    // Hiding an object stops the routines even of components that were not live. Clearing enabled_
    // alone goes through componentEnabledChanged, which does not stop them.
    c.stopAllRoutines();
}

void Engine::componentAttached(Component& c) {
    ++hierarchyVersion_;
    c.creationIndex_ = nextCreationIndex_++;
    components_.push_back(&c);
    unstarted_.push_back(&c);
    if (c.updates_) updaters_.push_back(&c);
    if (c.fixedUpdates_) fixedUpdaters_.push_back(&c);
    // During a build the component waits, so its fields can be set before awake runs; otherwise
    // awake may run before this method returns.
    if (buildDepth_ > 0) pendingWake_.push_back(&c);
    else wake(c);
}

void Engine::componentEnabledChanged(Component& c) {
    if (!c.awoken_ || !c.object_->activeInHierarchy_ || c.object_->destroyed_) return;
    if (c.enabled_) wake(c);
    else if (c.live_) {
        c.live_ = false;
        c.onDisable();
    }
}

Engine::BuildScope::BuildScope() { ++Engine::current().buildDepth_; }

Engine::BuildScope::~BuildScope() {
    Engine& e = Engine::current();
    // The depth is counted on whichever engine is current, so a scope must close under the same
    // engine it was opened in.
    if (--e.buildDepth_ == 0) e.endBuild();
}

void Engine::endBuild() {
    ++buildDepth_;  // components added while waking join the queue, in order
    // The queue can grow during this loop, so the size is read afresh each time. The raised depth
    // also keeps scopes that close inside awake from calling endBuild again.
    for (std::size_t i = 0; i < pendingWake_.size(); ++i) wake(*pendingWake_[i]);
    pendingWake_.clear();
    --buildDepth_;
}

// ---- destruction ----

void Engine::markDestroyed(GameObject& object) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    // An object destroyed during its own awake is silenced: destroyNow then runs neither onDisable
    // nor onDestroy on its components.
    if (waking_ == &object) object.silenced_ = true;
    for (auto& c : object.components_) c->stopAllRoutines();
    for (Transform* child : object.transform().children()) markDestroyed(child->gameObject());
}

void Engine::destroy(GameObject& object) {
    if (object.destroyed_) return;
    markDestroyed(object);
    pendingDestroy_.push_back(&object);
    anyDestroyed_ = true;
}

void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    component.stopAllRoutines();
    pendingComponentDestroy_.push_back(&component);
}

void Engine::destroyNow(GameObject& object) {
    // An object can be reached twice, as a child and by its own queue entry, for example when a
    // child is destroyed before its parent; the flag keeps teardown to one run.
    if (object.finalized_) return;
    object.finalized_ = true;
    const bool silent = object.silenced_;
    for (auto& c : object.components_) {
        if (c->live_ && !silent) {
            c->live_ = false;
            c->onDisable();
        }
        if (c->awoken_ && !silent) c->onDestroy();
        c->destroyed_ = true;
        for (auto& clear : c->instanceClearers_) clear();
        c->releaseHandles();
    }
    object.activeInHierarchy_ = false;
    object.releaseHandles();
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) destroyNow(child->gameObject());
}

void Engine::destroyPending() {
    // Teardown callbacks may destroy more; keep going until nothing is pending.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // Emptied before the callbacks run, so their new requests go into a fresh vector and are
        // met in the next round.
        std::vector<Component*> components = std::exchange(pendingComponentDestroy_, {});
        for (Component* c : components) {
            if (c->object_->destroyed_) continue;  // goes with its object
            if (c->live_) {
                c->live_ = false;
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
            for (auto& clear : c->instanceClearers_) clear();
            c->releaseHandles();
            auto& list = c->object_->components_;
            for (auto* frameList : {&components_, &unstarted_, &updaters_, &fixedUpdaters_}) std::erase(*frameList, c);
            list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
            ++hierarchyVersion_;
        }
        std::vector<GameObject*> objects = std::exchange(pendingDestroy_, {});
        for (GameObject* o : objects) destroyNow(*o);
        // A descendant moved out from under a destroyed parent is destroyed all the same.
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]->destroyed_ && !objects_[i]->finalized_) destroyNow(*objects_[i]);
    }
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    for (auto& o : objects_) {
        Transform* parent = o->transform().parent();
        // A surviving parent must let go of the child before it is freed, or it would keep a
        // dangling pointer.
        if (o->destroyed_ && parent && !parent->gameObject().destroyed_) o->transform().setParentKeepLocal(nullptr);
    }
    // Every component of a finalized object is marked destroyed itself, so no list reads its object.
    for (auto* frameList : {&components_, &unstarted_, &updaters_, &fixedUpdaters_})
        std::erase_if(*frameList, [](Component* c) { return c->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    ++hierarchyVersion_;
}

void Engine::destroyScene(Scene& scene) {
    // Destroying the roots takes their descendants along. Prototypes have no scene_ and need the
    // second loop. destroyPending also carries out destruction requested earlier elsewhere.
    for (auto& o : objects_)
        if (o->scene_ == &scene && !o->transform().parent()) destroy(*o);
    for (auto& prototype : scene.prototypes_)
        if (prototype) destroy(*prototype);
    destroyPending();
}

// ---- the frame ----

void Engine::reportFocus(bool focused) { focusChanges_.push_back(focused); }

void Engine::runFrame(double realSeconds) {
    CurrentScope use(*this);
    audio_->followWallClock(std::clamp(realSeconds, 0.0, Time::MAXIMUM_DELTA_TIME));  // sounds no device plays move on in silence
    const std::optional<double> music = musicClock_->frameSeconds(realSeconds);
    time_.beginFrame(music.value_or(realSeconds), music ? FrameClock::Music : FrameClock::Wall);
    runFixedSteps();
    input_.beginFrame();
    deliverFocus();
    runStart();
    runUpdate();
    services_->followClock(time_.unscaledTime());  // what the services deliver now is handed over in step 6
    if (http_) http_->dropAbandoned();             // before the answers of this frame are handed over
    scheduler_.runWaits();
    if (draw_) draw_();
    scheduler_.runEndOfFrame();
    settle();
}

void Engine::settle() {
    CurrentScope use(*this);
    destroyPending();
    scenes_.applyRequests();
}

void Engine::runFixedSteps() {
    // A frame may hold no step, one or several. Since they come before runStart, a component has
    // its first fixedUpdate in a later frame than its start.
    while (time_.takeFixedStep()) {
        const std::size_t count = fixedUpdaters_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *fixedUpdaters_[i];
            if (c.started_ && c.live_ && !c.destroyed_ && !c.object_->destroyed_) c.fixedUpdate();
        }
        physics_->step();
    }
}

void Engine::deliverFocus() {
    // Changes arrive in the order reported: losing and then regaining focus between frames gives
    // onApplicationPause true, then false. Reports made by the callbacks wait for the next frame.
    // Disabled components hear them too, since live_ is not asked.
    for (bool focused : std::exchange(focusChanges_, {})) {
        const std::size_t count = components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *components_[i];
            if (c.awoken_ && c.object_->activeInHierarchy_ && !c.object_->destroyed_) c.onApplicationPause(!focused);
        }
    }
}

void Engine::runStart() {
    if (unstartedOutOfOrder_) {
        std::stable_sort(unstarted_.begin(), unstarted_.end(),
                         [](const Component* a, const Component* b) { return a->creationIndex_ < b->creationIndex_; });
        unstartedOutOfOrder_ = false;
    }
    // Components made by a start callback lie beyond this count and wait for the next frame.
    const std::size_t count = unstarted_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *unstarted_[i];
        if (!c.started_ && c.live_ && !c.destroyed_ && !c.object_->destroyed_) {
            c.started_ = true;
            c.start();
        }
    }
    // Those not live yet (disabled, or on a hidden object) leave the list until they become live,
    // so a frame never walks the many hidden parts of a menu.
    std::erase_if(unstarted_, [](Component* c) {
        if (c->started_) return true;
        // A live component made during this pass stays for the next frame, and one marked
        // destroyed stays for destroyPending to remove. The rest are parked until wake makes them
        // live and unpark puts them back.
        if (c->live_ || c->destroyed_ || c->object_->destroyed_) return false;
        c->parked_ = true;
        return true;
    });
}

void Engine::runUpdate() {
    // A component started this frame also updates in it, and one disabled or destroyed by an
    // earlier update is skipped.
    const std::size_t count = updaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *updaters_[i];
        if (c.started_ && c.live_ && !c.destroyed_ && !c.object_->destroyed_) c.update();
    }
}

}  // namespace quartet::engine
