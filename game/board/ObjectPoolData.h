#pragma once
// One bucket of the object pool: the prototype it serves and every instance made from it. Free
// instances wait in a heap by creation order that their PooledObject fills when they are switched
// off, so handing one out never walks the instances in use.
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"

namespace quartet {

class ObjectPoolData {
public:
    engine::ObjectRef prototype;             // buckets are matched by this object's identity
    std::vector<engine::ObjectRef> objects;  // creation order; entries may outlive their object

    /// The first free instance (not active in the scene, not being destroyed) in creation order;
    /// nullptr when every instance is in use.
    engine::GameObject* getObject();
    /// Takes a newly made, inactive instance into the bucket; returns its place in creation order.
    std::size_t add(engine::GameObject& created);
    /// Offers an instance that was switched off to be handed out again, by its creation place.
    void release(engine::GameObject& object, std::size_t place);
    /// Counts an instance that is gone; entries of gone instances are dropped in batches.
    void forget();

private:
    struct FreeEntry {
        std::size_t made;  // the instance's place in creation order
        engine::ObjectRef object;
        bool operator<(const FreeEntry& other) const { return made > other.made; }  // the earliest on top
    };
    std::vector<FreeEntry> freeObjects;  // a heap; may hold stale entries, each taken off once
    std::size_t made = 0;                // instances made so far
    std::size_t forgotten = 0;           // instances gone since the entries were last dropped

    void dropGoneEntries();
};

}  // namespace quartet
