#pragma once
// One bucket of the object pool: the prototype it serves and every instance made from it.
#include <vector>

#include "engine/core/GameObject.h"

namespace quartet {

class ObjectPoolData {
public:
    engine::ObjectRef prototype;           // buckets are matched by this object's identity
    std::vector<engine::ObjectRef> objects;  // creation order; entries may outlive their object

    /// The first instance that is not active in the scene, dropping entries whose object is gone;
    /// nullptr when every instance is in use.
    engine::GameObject* getObject();
};

}  // namespace quartet
