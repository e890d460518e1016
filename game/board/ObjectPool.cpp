/*
 * Keeps one bucket per prototype and answers a request with a free instance from it, or a new one
 * when none is free. A new instance gets a PooledObject naming this pool and its prototype,
 * through which it reports itself free or gone.
 */
#include "game/board/ObjectPool.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/board/PooledObject.h"

namespace quartet {

void ObjectPool::awake() { bindInstance(instance); }

engine::GameObject& ObjectPool::GetPooledObjects(engine::GameObject& game) {
    if (ObjectPoolData* bucket = bucketOf(game)) {
        if (engine::GameObject* free = bucket->getObject()) return *free;
        return addTo(*bucket, game);
    }
    ObjectPoolData bucket;
    bucket.prototype = engine::ObjectRef(game);
    // push_back may move the buckets, so a pointer from bucketOf must not be kept across it.
    pooledObjects.push_back(std::move(bucket));
    return addTo(pooledObjects.back(), game);
}

ObjectPoolData* ObjectPool::bucketOf(const engine::GameObject& prototype) {
    for (auto& bucket : pooledObjects)
        if (bucket.prototype.get() == &prototype) return &bucket;
    return nullptr;
}

engine::GameObject& ObjectPool::addTo(ObjectPoolData& bucket, engine::GameObject& prototype) {
    engine::GameObject& created = CreateObject(prototype);
    auto& member = created.addComponent<PooledObject>();
    // Filled in while the instance is still inactive; PooledObject reports nothing until both
    // references are set.
    member.pool = engine::ComponentRef<ObjectPool>(this);
    member.prototype = engine::ObjectRef(prototype);
    member.made = bucket.add(created);
    return created;
}

engine::GameObject& ObjectPool::CreateObject(engine::GameObject& objToCeate) {
    engine::GameObject& copy = engine::instantiate(objToCeate, &transform());
    // The bucket lists a new instance as free, and getObject passes over active ones.
    copy.setActive(false);
    copy.setName(copy.name() + " " + std::to_string(totalGenerated));
    totalGenerated += 1;
    return copy;
}

void ObjectPool::ClearPool() {
    const std::size_t buckets = pooledObjects.size();
    for (std::size_t i = 0; i < buckets; ++i) {
        for (auto& object : pooledObjects.front().objects)
            if (object) engine::destroy(*object);
        // Once the bucket is gone, an onDestroy that comes later finds no bucket and does nothing.
        pooledObjects.erase(pooledObjects.begin());
    }
}

}  // namespace quartet
