#pragma once
// Steps over objects that may be absent: a field left unset, a panel already destroyed, a path
// that leaves the hierarchy. Each takes nullptr (or an empty handle) as "nothing there": finding
// below nothing finds nothing, nothing is never shown, and showing nothing does nothing.
#include <concepts>

#include "engine/core/ChildPath.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace quartet::engine {

/// The object at a path of child positions below `from`, or nullptr where there is none.
inline GameObject* descendant(GameObject* from, const ChildPath& path) {
    Transform* found = from ? from->transform().descendant(path) : nullptr;
    return found ? &found->gameObject() : nullptr;
}

/// The object is there and active in the hierarchy.
inline bool shown(const GameObject* o) { return o && o->activeInHierarchy(); }
/// A component's object is there and active in the hierarchy.
template <std::derived_from<Component> T>
bool shown(const T* c) {
    return c && shown(&c->gameObject());
}
/// The handle's target is there and active in the hierarchy.
template <class T>
bool shown(const Ref<T>& handle) {
    return shown(handle.get());
}

/// Activates or deactivates the object, if there is one.
inline void setShown(GameObject* o, bool active) {
    if (o) o->setActive(active);
}
/// Activates or deactivates a component's object, if there is one.
template <std::derived_from<Component> T>
void setShown(T* c, bool active) {
    if (c) c->gameObject().setActive(active);
}
/// Activates or deactivates the handle's target, if it is still there.
template <class T>
void setShown(const Ref<T>& handle, bool active) {
    setShown(handle.get(), active);
}

}  // namespace quartet::engine
