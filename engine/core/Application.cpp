/*
 * Choosing a platform overwrites both ability flags, so a page's own settings must come after.
 */
#include "engine/core/Application.h"

namespace quartet::engine {

void Application::setPlatform(Platform platform) {
    platform_ = platform;
    keyboard_ = platform == Platform::Desktop;
    vibration_ = platform == Platform::Android;
}

}  // namespace quartet::engine
