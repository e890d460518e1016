#include "game/menu/GFWDataManager.h"

namespace quartet {

void GFWDataManager::awake() { bindInstance(instance); }

}  // namespace quartet
