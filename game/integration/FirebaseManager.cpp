#include "game/integration/FirebaseManager.h"

#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"

namespace quartet {

void FirebaseManager::awake() {
    if (instance) {
        engine::destroy(gameObject());
        return;
    }
    bindInstance(instance);
    gameObject().dontDestroyOnLoad();
}

void FirebaseManager::start() {
    engine::Analytics* analytics = &engine::engine().services().analytics();
    // The check may complete on another thread; it touches nothing but the service that answers.
    analytics->checkAndFixDependencies([analytics](engine::DependencyStatus status) {
        if (status == engine::DependencyStatus::Available) analytics->logLogin();
    });
}

}  // namespace quartet
