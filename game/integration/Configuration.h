#pragma once
// The game's configuration file: the settings of the advertising and attribution layer and of
// the local ad service. The user's file ($XDG_CONFIG_HOME/quartet/quartet.json, else
// ~/.config/quartet/quartet.json, or the file named on the command line) is read over the
// defaults shipped with the game, key by key: a key it holds replaces the default, a key it
// lacks keeps it, an array replaces the whole array. A file that cannot be read as such is
// reported with its path and key path, and the defaults are used. Secrets may come from the
// environment instead (QUARTET_SINGULAR_API_KEY, QUARTET_SINGULAR_SECRET_KEY,
// QUARTET_ADJUST_APP_TOKEN, QUARTET_DATABASE_SECRET); every secret is registered with the log so it
// is never written, and one shorter than 8 characters is refused with a message that names where it came from.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Result.h"
#include "engine/json/JsonRecord.h"
#include "engine/services/LocalAdService.h"
#include "game/integration/APIData.h"
#include "game/integration/FileLimits.h"

namespace quartet {

namespace engine {
class Engine;
class Log;
}  // namespace engine

/// Settings of the ad controller that are not part of APIData.
struct GoogleAdMobSettings {
    std::string testDeviceId;    // the test device's identifier, 32 hexadecimal digits
    std::string requestKeyword;  // the one keyword every ad request carries
    std::string bannerAdUnitId;  // the banner's ad unit identifier

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("testDeviceId", &GoogleAdMobSettings::testDeviceId),
                          engine::field("requestKeyword", &GoogleAdMobSettings::requestKeyword),
                          engine::field("bannerAdUnitId", &GoogleAdMobSettings::bannerAdUnitId)};
    }
};

/// Settings of the milestone reporting that are not part of APIData.
struct IntegrationSettings {
    std::string adjustStartEventToken;  // the Adjust event reported when Adjust starts, 6 characters

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("adjustStartEventToken", &IntegrationSettings::adjustStartEventToken)};
    }
};

/// Settings of the application itself: how the store knows it and where its page is.
struct ApplicationSettings {
    std::string identifier;    // the package identifier the store knows the game by
    std::string storeAddress;  // the store's web address, scheme and host, no trailing slash

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("identifier", &ApplicationSettings::identifier),
                          engine::field("storeAddress", &ApplicationSettings::storeAddress)};
    }
};

/// Where the ads layer's remote settings document is fetched from at launch.
struct RemoteSettings {
    std::string url;        // the settings document's address; empty: nothing is fetched
    bool testMode = false;  // the fetched test values replace every service's thresholds and ad counts

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("url", &RemoteSettings::url), engine::field("testMode", &RemoteSettings::testMode)};
    }
};

/// Where the songs come from online: the song database. The secret is never part of the file
/// itself: it is read from the file named here, or from QUARTET_DATABASE_SECRET over it.
struct SongDatabaseSettings {
    std::string url;         // the base address, https (plain http only on a loopback host), no trailing slash
    std::string secretFile;  // the file holding the access secret
    int stallSeconds = 15;   // a download that stalls this long fails
    std::string secret;      // the access secret, as read from the file or the environment

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("url", &SongDatabaseSettings::url), engine::field("secretFile", &SongDatabaseSettings::secretFile),
                          engine::field("stallSeconds", &SongDatabaseSettings::stallSeconds)};
    }
};

/// The language index of a language code: 0 for "en", 1 for "ko", 2 for "ja"; none for another code.
std::optional<int> languageIndex(std::string_view code);

/// Settings of the HTTP client.
struct NetworkSettings {
    // A PEM file of certificate authorities trusted besides the system's, for a self-hosted server
    // with its own certificate; empty for none. A relative path is taken from its file's folder.
    std::string trustedAuthorityFile;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field("trustedAuthorityFile", &NetworkSettings::trustedAuthorityFile)};
    }
};

/// The whole file: one object per section.
struct Configuration {
    static constexpr std::string_view API_DATA = "APIData";
    static constexpr std::string_view AD_MOB = "GoogleAdMobController";
    static constexpr std::string_view INTEGRATION = "Integration";
    static constexpr std::string_view LOCAL_AD_SERVICE = "localAdService";
    static constexpr std::string_view APPLICATION = "application";
    static constexpr std::string_view REMOTE_SETTINGS = "remoteSettings";
    static constexpr std::string_view SONG_DATABASE = "songDatabase";
    static constexpr std::string_view LANGUAGE = "language";
    static constexpr std::string_view FILE_LIMITS = "fileLimits";
    static constexpr std::string_view NETWORK = "network";

    APIData apiData;
    GoogleAdMobSettings adMob;
    IntegrationSettings integration;
    engine::LocalAdSettings localAdService;
    ApplicationSettings application;
    RemoteSettings remoteSettings;
    SongDatabaseSettings songDatabase;
    std::string language = "en";  // the songs listed online: "en", "ko" or "ja"
    FileLimits fileLimits;
    NetworkSettings network;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field(API_DATA, &Configuration::apiData), engine::field(AD_MOB, &Configuration::adMob),
                          engine::field(INTEGRATION, &Configuration::integration),
                          engine::field(LOCAL_AD_SERVICE, &Configuration::localAdService),
                          engine::field(APPLICATION, &Configuration::application),
                          engine::field(REMOTE_SETTINGS, &Configuration::remoteSettings),
                          engine::field(FILE_LIMITS, &Configuration::fileLimits),
                          engine::field(SONG_DATABASE, &Configuration::songDatabase), engine::field(LANGUAGE, &Configuration::language),
                          engine::field(NETWORK, &Configuration::network)};
    }
};

/// The user's configuration file by the environment, if a home or config folder is known.
std::optional<std::filesystem::path> userConfigurationFile();

/// The name of the shipped defaults' file in the content folder.
inline constexpr std::string_view DEFAULTS_FILE_NAME = "quartet.defaults.json";

/// Reads the defaults file, then the given file (or the user's file, where one exists) over it,
/// then the secrets from the environment. Only a given file that cannot be read is an error;
/// every other problem is logged and leaves the defaults in place.
engine::Result<Configuration> loadConfiguration(const std::filesystem::path& defaults, const std::optional<std::filesystem::path>& configFile,
                                                engine::Log& log);

/// The name of the report file of the local analytics and attribution services in the data folder.
inline constexpr std::string_view REPORT_FILE_NAME = "reports.jsonl";

/// Puts the configured local ad service into the engine, points the local reports at the report
/// file in the data folder and tells the engine the application's identifier.
void installLocalServices(engine::Engine& engine, const Configuration& configuration, const std::filesystem::path& dataFolder);

}  // namespace quartet
