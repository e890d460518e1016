#include "game/board/ObjectPoolData.h"

#include <algorithm>

namespace quartet {

engine::GameObject* ObjectPoolData::getObject() {
    dropGoneEntries();
    while (!freeObjects.empty()) {
        engine::GameObject* o = freeObjects.front().object.get();
        // An object already marked for destruction vanishes at the end of the frame: as good as gone.
        // A free entry stays until it is seen in use, as a caller may leave what it took inactive.
        if (o && !o->isDestroyed() && !o->activeInHierarchy()) return o;
        std::pop_heap(freeObjects.begin(), freeObjects.end());
        freeObjects.pop_back();
    }
    return nullptr;
}

std::size_t ObjectPoolData::add(engine::GameObject& created) {
    objects.emplace_back(created);
    release(created, made);
    return made++;
}

void ObjectPoolData::release(engine::GameObject& object, std::size_t place) {
    freeObjects.push_back({place, engine::ObjectRef(object)});
    std::push_heap(freeObjects.begin(), freeObjects.end());
}

void ObjectPoolData::forget() { forgotten += 1; }

// Dropping waits until half the entries may be gone, so each drop costs no more than the
// instances that went before it.
void ObjectPoolData::dropGoneEntries() {
    if (forgotten == 0 || forgotten * 2 < objects.size()) return;
    std::erase_if(objects, [](const engine::ObjectRef& o) { return !o || o->isDestroyed(); });
    forgotten = 0;
}

}  // namespace quartet
