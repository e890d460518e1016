/*
 * Passes fixed buzz lengths to the page's navigator.vibrate; the pulse's type is ignored, so every
 * kind feels alike.
 */
#include "backends/web/BrowserHaptics.h"

#include <emscripten.h>

namespace quartet::web {

namespace {
EM_JS(void, buzz, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
}  // namespace

void BrowserHaptics::pulse(engine::HapticType) { buzz(PULSE_MS); }

void BrowserHaptics::vibrate() { buzz(VIBRATION_MS); }

}  // namespace quartet::web
