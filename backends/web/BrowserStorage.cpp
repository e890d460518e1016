/*
 * Joins the settings store's save callback to the page's script, which does the copying.
 */
#include "backends/web/BrowserStorage.h"

#include <emscripten.h>

namespace quartet::web {

void BrowserStorage::follow(engine::SettingsStore& store) { store.onSaved(&BrowserStorage::flush); }

void BrowserStorage::flush() {
    EM_ASM({ Module.quartetStorage.flush(); });
}

}  // namespace quartet::web
