#include "game/board/ObjectPoolData.h"

namespace quartet {

engine::GameObject* ObjectPoolData::getObject() {
    for (std::size_t i = 0; i < objects.size();) {
        engine::GameObject* o = objects[i].get();
        // An object already marked for destruction vanishes at the end of the frame: as good as gone.
        if (!o || o->isDestroyed()) {
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!o->activeInHierarchy()) return o;
        ++i;
    }
    return nullptr;
}

}  // namespace quartet
