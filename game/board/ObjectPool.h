#pragma once
// Hands out board objects made from prototypes, reusing deactivated instances and making new
// ones when none is free. Instances are children of the pool; whoever takes one places and
// activates it. Instances leave only by being destroyed. Each instance carries a PooledObject
// that reports it free, so handing one out is a heap step, never a walk over those in use.
#include <vector>

#include "engine/core/Component.h"
#include "game/board/ObjectPoolData.h"

namespace quartet {

class ObjectPool : public engine::Component {
public:
    static inline ObjectPool* instance = nullptr;

    std::vector<ObjectPoolData> pooledObjects;  // one bucket per prototype, in first-asked order
    int totalGenerated = 1;                     // names new instances

    void awake() override;

    /// A free instance of the prototype, never none.
    engine::GameObject& GetPooledObjects(engine::GameObject& game);
    /// A new, inactive instance of the prototype, named with the running counter.
    engine::GameObject& CreateObject(engine::GameObject& objToCeate);
    /// Destroys every pooled instance and removes every bucket; the counter keeps running.
    void ClearPool();
    /// The bucket of the prototype; nullptr when none has been asked for.
    ObjectPoolData* bucketOf(const engine::GameObject& prototype);

private:
    engine::GameObject& addTo(ObjectPoolData& bucket, engine::GameObject& prototype);
};

}  // namespace quartet
