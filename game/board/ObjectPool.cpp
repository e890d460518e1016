#include "game/board/ObjectPool.h"

#include <string>

#include "engine/core/Engine.h"

namespace quartet {

void ObjectPool::awake() { bindInstance(instance); }

engine::GameObject& ObjectPool::GetPooledObjects(engine::GameObject& game) {
    for (auto& bucket : pooledObjects) {
        if (bucket.prototype.get() != &game) continue;
        if (engine::GameObject* free = bucket.getObject()) return *free;
        engine::GameObject& created = CreateObject(game);
        bucket.objects.emplace_back(created);
        return created;
    }
    ObjectPoolData bucket;
    bucket.prototype = engine::ObjectRef(game);
    engine::GameObject& created = CreateObject(game);
    bucket.objects.emplace_back(created);
    pooledObjects.push_back(std::move(bucket));
    return created;
}

engine::GameObject& ObjectPool::CreateObject(engine::GameObject& objToCeate) {
    engine::GameObject& copy = engine::instantiate(objToCeate, &transform());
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
        pooledObjects.erase(pooledObjects.begin());
    }
}

}  // namespace quartet
