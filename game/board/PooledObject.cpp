/*
 * Looks its bucket up afresh at each report, because buckets move when the pool grows and
 * disappear when it is cleared.
 */
#include "game/board/PooledObject.h"

#include "game/board/ObjectPool.h"

namespace quartet {

void PooledObject::onDisable() {
    if (!pool || !prototype) return;
    if (ObjectPoolData* bucket = pool->bucketOf(*prototype)) bucket->release(gameObject(), made);
}

void PooledObject::onDestroy() {
    if (!pool || !prototype) return;
    if (ObjectPoolData* bucket = pool->bucketOf(*prototype)) bucket->forget();
}

}  // namespace quartet
