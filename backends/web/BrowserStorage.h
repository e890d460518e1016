#pragma once
// The data folder in the browser: a folder of the page's memory that the page (quartet-page.js)
// fills from IndexedDB before the program starts and copies back to it after every write of the
// settings store and when the page is hidden or closed. A copy takes a moment and runs after the
// write has returned; the game plays on meanwhile, and a copy asked for during one follows it.
// IndexedDB writes a copy whole or not at all, so what it holds is always some committed state of
// the store; a page killed during a copy keeps the one before.
#include "engine/storage/SettingsStore.h"

namespace quartet::web {

class BrowserStorage {
public:
    /// The folder's path; the page mounts IndexedDB there.
    static constexpr const char* FOLDER = "/quartet/data";

    /// Copies the folder to IndexedDB after every write of the store that reached its file.
    static void follow(engine::SettingsStore& store);
    /// Copies the folder to IndexedDB now (or after the copy under way).
    static void flush();
};

}  // namespace quartet::web
