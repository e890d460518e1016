#pragma once
// Rides on every instance the object pool makes and tells the pool's bucket when the instance is
// switched off (free again) or destroyed, so the pool never searches for a free one.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace quartet {

class ObjectPool;

class PooledObject : public engine::Component {
public:
    engine::ComponentRef<ObjectPool> pool;  // the pool that made this instance
    engine::ObjectRef prototype;            // names the pool's bucket
    std::size_t made = 0;                   // this instance's place in the bucket's creation order

    void onDisable() override;
    void onDestroy() override;
};

}  // namespace quartet
