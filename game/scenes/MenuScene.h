#pragma once
// Builds the menu scene in code: the objects that survive scene loads, the song data manager,
// the screen flow with every panel at the child positions it relies on, the song row template,
// the wallet, the loading overlay, sharing and the exit prompt. Every scene-set value of the menu
// lives in the .cpp, named.
#include <filesystem>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/net/HttpCache.h"
#include "game/integration/FileLimits.h"
#include "game/scenes/PersistentObjects.h"

namespace quartet {

class MenuScene {
public:
    static constexpr const char* NAME = "Menu";
    static constexpr float ROW_HEIGHT = 190;
    static constexpr float ROW_SPACING = 18;

    /// What the menu is built with.
    struct Settings {
        PersistentObjects::Settings persistent;
        std::string catalogue;     // the built-in catalogue document (a Jsondata text)
        std::string storeAddress;  // the store's web address, for the rate button
        int language = 0;          // the language index of the songs listed online
        long stallSeconds = 15;    // a download that stalls this long fails
        FileLimits fileLimits;     // caps on the catalogue, icons and music the menu reads
        engine::HttpCacheSettings keptCatalogue;  // where the last catalogue read is kept; empty: nowhere
        engine::HttpCacheSettings mediaCache;     // where downloaded icons and audio are kept; empty: nowhere
        std::string builtInMusic;                 // where the built-in songs' music is fetched from; empty: the content holds it
        std::string localCatalogue;               // the local catalogue file online mode exports to, if it exists
        std::filesystem::path mySongsFolder;      // where the player's own songs are kept; empty: none can be added
    };

    /// Registers the menu's builder under NAME; the settings are copied.
    static void registerIn(engine::SceneManager& scenes, Settings settings);
};

}  // namespace quartet
