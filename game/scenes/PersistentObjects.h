#pragma once
// Builds the objects that survive scene loads: the constants, the ad controller, the milestone
// reporting (registration, level counts, analytics start) and the remote settings fetch. Each
// sits on a root object of its own that its awake marks to survive; built again by a later
// scene, each copy destroys itself, so exactly one of each lives. Call it from a scene builder.
#include <memory>
#include <string>

#include "game/integration/APIData.h"
#include "game/integration/Configuration.h"

namespace quartet {

class PersistentObjects {
public:
    // Scene-set switches of LevelStats: levels are counted; sessions are reported by the screen flow itself.
    static constexpr bool LEVEL_BASED_GAME = true;
    static constexpr bool SESSION_BASED_GAME = false;

    /// What the objects are set up with.
    struct Settings {
        std::shared_ptr<APIData> apiData;  // the one shared asset
        GoogleAdMobSettings adMob;
        IntegrationSettings integration;
        RemoteSettings remoteSettings;
        bool production = true;      // the songs are built in; false downloads them from the song database
        std::string databaseUrl{};     // the song database's base address
        std::string databaseSecret{};  // its access secret
    };

    /// The settings of a configuration, its APIData becoming the shared asset.
    static Settings from(const Configuration& configuration);
    /// Creates the objects in the scene being built.
    static void build(const Settings& settings);
};

}  // namespace quartet
