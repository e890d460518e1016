#include "game/integration/Configuration.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/JsonReader.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/ReportLog.h"
#include "engine/services/Services.h"
#include "engine/storage/Files.h"

namespace quartet {

namespace {

using engine::Error;
using engine::Log;
using engine::Result;
namespace fs = std::filesystem;

// The first three variables override settings of APIData, the fourth the song database's secret.
// They are applied after the files are read.
constexpr const char* SINGULAR_API_KEY_VARIABLE = "QUARTET_SINGULAR_API_KEY";
constexpr const char* SINGULAR_SECRET_KEY_VARIABLE = "QUARTET_SINGULAR_SECRET_KEY";
constexpr const char* ADJUST_APP_TOKEN_VARIABLE = "QUARTET_ADJUST_APP_TOKEN";
constexpr const char* DATABASE_SECRET_VARIABLE = "QUARTET_DATABASE_SECRET";
// languageIndex returns positions in this array, so reordering the codes renumbers the languages
// for its callers.
constexpr std::array<std::string_view, 3> LANGUAGE_CODES{"en", "ko", "ja"};
constexpr std::size_t TEST_DEVICE_ID_DIGITS = 32;
constexpr std::uintmax_t MAX_CONFIGURATION_BYTES = 1 << 20;  // the shipped defaults are some 3 kB
// A shorter secret would be redacted out of ordinary words in every log line.
constexpr std::size_t MIN_SECRET_LENGTH = 8;

// ---- reading one file over another, key by key ----
// The generic reader leaves absent keys as it found them, so the user's file is read twice into
// sections pre-filled with two different values: a key the file holds reads the same both
// times; a key it lacks keeps its two different fillers.

// Clang counts a variable template that only a discarded branch names as unused.
template <class T>
[[maybe_unused]] inline constexpr bool unsupportedSetting = false;
template <class T>
inline constexpr bool isArray = false;
template <class T>
inline constexpr bool isArray<std::vector<T>> = true;

// Sets one of two fillers that differ for every supported type: false and true, 0 and 1, an empty
// string and "?", an empty array and one with a single element. Were they equal, overlay would
// take an absent key for a present one and write the filler over the base value.
template <class T>
void fill(T& value, bool second) {
    if constexpr (std::is_same_v<T, bool>) {
        value = second;
    } else if constexpr (std::is_arithmetic_v<T>) {
        value = second ? 1 : 0;
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = second ? "?" : "";
    } else if constexpr (isArray<T>) {
        value = second ? T(1) : T{};
    } else {
        // The condition depends on T, so it fails only when a field of some other type reaches
        // this branch. Such a type needs its own pair of differing fillers.
        static_assert(unsupportedSetting<T>, "a configuration section holds plain values and arrays only");
    }
}

// A section whose constructor puts fillers into the fields that jsonFields lists. It derives from
// the section, so it offers the reader the same keys, and overlay can take it as a plain Section.
template <class Section, bool Second>
struct Probe : Section {
    Probe() {
        std::apply([this](const auto&... f) { (fill(this->*f.member, Second), ...); }, Section::jsonFields());
    }
};

// Mirrors Configuration under the same keys, with its sections pre-filled. The language is a bare
// string rather than a section, so its filler is set in place.
template <bool Second>
struct ConfigurationProbe {
    Probe<APIData, Second> apiData;
    Probe<GoogleAdMobSettings, Second> adMob;
    Probe<IntegrationSettings, Second> integration;
    Probe<engine::LocalAdSettings, Second> localAdService;
    Probe<ApplicationSettings, Second> application;
    Probe<RemoteSettings, Second> remoteSettings;
    Probe<SongDatabaseSettings, Second> songDatabase;
    std::string language = Second ? "?" : "";
    Probe<FileLimits, Second> fileLimits;
    Probe<NetworkSettings, Second> network;

    static constexpr auto jsonFields() {
        return std::tuple{engine::field(Configuration::API_DATA, &ConfigurationProbe::apiData),
                          engine::field(Configuration::AD_MOB, &ConfigurationProbe::adMob),
                          engine::field(Configuration::INTEGRATION, &ConfigurationProbe::integration),
                          engine::field(Configuration::LOCAL_AD_SERVICE, &ConfigurationProbe::localAdService),
                          engine::field(Configuration::APPLICATION, &ConfigurationProbe::application),
                          engine::field(Configuration::REMOTE_SETTINGS, &ConfigurationProbe::remoteSettings),
                          engine::field(Configuration::FILE_LIMITS, &ConfigurationProbe::fileLimits),
                          engine::field(Configuration::SONG_DATABASE, &ConfigurationProbe::songDatabase),
                          engine::field(Configuration::LANGUAGE, &ConfigurationProbe::language),
                          engine::field(Configuration::NETWORK, &ConfigurationProbe::network)};
    }
};
// Compares only the number of sections. A new section also needs its own overlay line in readOver,
// or its values are parsed and then dropped.
static_assert(std::tuple_size_v<decltype(ConfigurationProbe<false>::jsonFields())> ==
                  std::tuple_size_v<decltype(Configuration::jsonFields())>,
              "the probe reads every section of the configuration");

// Copies a field into base only where both readings agree. With a base fillRate of 0.5, a file
// that says 0 reads as 0 twice and sets 0; a file without the key reads as 0 and 1, so 0.5 stays.
// Arrays are replaced whole, not merged element by element.
template <class Section>
void overlay(Section& base, const Section& first, const Section& second) {
    std::apply(
        [&](const auto&... f) {
            ((first.*f.member == second.*f.member ? void(base.*f.member = first.*f.member) : void()), ...);
        },
        Section::jsonFields());
}

Result<Configuration> readOver(Configuration base, std::string_view text) {
    Result<ConfigurationProbe<false>> first = engine::readJson<ConfigurationProbe<false>>(text);
    if (!first) return first.error();
    // The same text has just been read into the same shape, so this second reading is expected to
    // succeed and its value is taken without a test.
    const ConfigurationProbe<true> second = engine::readJson<ConfigurationProbe<true>>(text).value();
    // The section type is spelled out because the arguments differ in type: base is an APIData,
    // while the readings are probes derived from it, and deduction would find two conflicting
    // types.
    overlay<APIData>(base.apiData, first->apiData, second.apiData);
    overlay<GoogleAdMobSettings>(base.adMob, first->adMob, second.adMob);
    overlay<IntegrationSettings>(base.integration, first->integration, second.integration);
    overlay<engine::LocalAdSettings>(base.localAdService, first->localAdService, second.localAdService);
    overlay<ApplicationSettings>(base.application, first->application, second.application);
    overlay<RemoteSettings>(base.remoteSettings, first->remoteSettings, second.remoteSettings);
    overlay<SongDatabaseSettings>(base.songDatabase, first->songDatabase, second.songDatabase);
    if (first->language == second.language) base.language = first->language;
    overlay<FileLimits>(base.fileLimits, first->fileLimits, second.fileLimits);
    overlay<NetworkSettings>(base.network, first->network, second.network);
    return base;
}

// ---- files and the environment ----

std::optional<std::string> environment(const char* name) {
    // An empty variable counts as unset, so it neither blanks a secret nor gives
    // userConfigurationFile an empty folder to build a path on.
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// Returns the whole text, or an error that names the file. Kind and size are tested first, so a
// folder or an oversized file is turned down before its content is loaded into memory. An empty
// file passes here and is left to the JSON reader.
Result<std::string> readText(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) return Error{file.string() + ": no such file"};
    if (!fs::is_regular_file(file, error)) return Error{file.string() + ": not a regular file"};
    if (const std::uintmax_t size = fs::file_size(file, error); !error && size > MAX_CONFIGURATION_BYTES)
        return Error{fmt::format("{}: {} bytes, more than the {} bytes a configuration file may have", file.string(), size,
                                 MAX_CONFIGURATION_BYTES)};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return Error{file.string() + ": cannot be read"};
    return text.str();
}

template <class T>
std::string shown(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) return '"' + value + '"';
    else return fmt::format("{}", value);
}

// A value outside its range is reported and replaced by the fallback's.
template <class T, class Valid>
void check(T& value, const T& fallback, Valid valid, std::string_view keyPath, std::string_view rule,
           const fs::path& file, Log& log) {
    if (valid(value)) return;
    log.warning(fmt::format("Configuration: {}: {}: {} {}; {} is used instead", file.string(), keyPath, shown(value), rule,
                            shown(fallback)));
    value = fallback;
}

// Accepts an empty identifier, meaning none is set, or exactly 32 hexadecimal digits in either
// case.
bool isTestDeviceId(const std::string& id) {
    if (id.empty()) return true;
    if (id.size() != TEST_DEVICE_ID_DIGITS) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool isWebAddressOrEmpty(const std::string& url) {
    return url.empty() || url.starts_with("http://") || url.starts_with("https://");
}

// The secret travels in the database address's query, so plain http is only for this machine.
bool isDatabaseUrl(const std::string& url) {
    if (url.empty() || url.starts_with("https://")) return true;
    constexpr std::string_view plain = "http://";
    if (!url.starts_with(plain)) return false;
    const std::string rest = url.substr(plain.size());
    std::string host = rest.substr(0, rest.find('/'));
    // An IPv6 host stands in brackets and has colons of its own, so it is cut after the closing
    // bracket instead of at the first colon: "[::1]:8080" gives "[::1]".
    if (host.starts_with("[")) host = host.substr(0, host.find(']') + 1);
    else host = host.substr(0, host.find(':'));
    const bool dottedNumbers = !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
    return host == "localhost" || host == "[::1]" || (dottedNumbers && host.starts_with("127."));
}

void checkSongDatabase(Configuration& c, const Configuration& fallback, const fs::path& file, Log& log) {
    check(c.songDatabase.url, fallback.songDatabase.url, isDatabaseUrl, "songDatabase.url",
          "is not an https address (plain http is refused but on a loopback host, since the secret would travel in the clear)", file, log);
    check(c.songDatabase.stallSeconds, fallback.songDatabase.stallSeconds, [](int v) { return v > 0; }, "songDatabase.stallSeconds",
          "is not positive", file, log);
    check(c.songDatabase.cacheMegabytes, fallback.songDatabase.cacheMegabytes, [](int v) { return v > 0; },
          "songDatabase.cacheMegabytes", "is not positive", file, log);
    check(c.language, fallback.language, [](const std::string& v) { return languageIndex(v).has_value(); }, "language",
          "is not one of \"en\", \"ko\" or \"ja\"", file, log);
}

// A limit of 0 does not mean unlimited; it is refused just like a negative one.
void checkFileLimits(FileLimits& limits, const FileLimits& was, const fs::path& file, Log& log) {
    auto positive = [](int v) { return v > 0; };
    check(limits.chartBytes, was.chartBytes, positive, "fileLimits.chartBytes", "is not above 0", file, log);
    check(limits.catalogueBytes, was.catalogueBytes, positive, "fileLimits.catalogueBytes", "is not above 0", file, log);
    check(limits.pictureBytes, was.pictureBytes, positive, "fileLimits.pictureBytes", "is not above 0", file, log);
    check(limits.audioBytes, was.audioBytes, positive, "fileLimits.audioBytes", "is not above 0", file, log);
}

// Empty is usable because it means no secret, which also lets the user's file blank one set by the
// defaults. Otherwise the length decides: 7 characters are refused, 8 pass.
bool isUsableSecret(const std::string& secret) { return secret.empty() || secret.size() >= MIN_SECRET_LENGTH; }

std::string shortSecretProblem(std::string_view source) {
    return fmt::format("Configuration: {}: a secret must be at least {} characters long (a shorter one would hide ordinary words "
                       "in the log); this one is not used",
                       source, MIN_SECRET_LENGTH);
}

// Like check, but the refused value is never written out.
void checkSecret(std::string& secret, const std::string& fallback, std::string_view keyPath, const fs::path& file, Log& log) {
    if (isUsableSecret(secret)) return;
    log.warning(shortSecretProblem(file.string() + ": " + std::string(keyPath)));
    secret = fallback;
}

// The settings that hold secrets, with their key paths.
struct SecretSetting {
    std::string APIData::*member;
    const char* keyPath;
};
// checkSecrets and registerSecrets both walk this table, so a new secret field of APIData must be
// listed here to have its length checked and to be registered with the log. The song database's
// secret is not part of APIData; readDatabaseSecret and loadConfiguration handle it.
constexpr std::array<SecretSetting, 5> SECRET_SETTINGS{{{&APIData::SingularAPIKey, "APIData.SingularAPIKey"},
                                                        {&APIData::SingularSecretKey, "APIData.SingularSecretKey"},
                                                        {&APIData::AdjustId, "APIData.AdjustId"},
                                                        {&APIData::TenjinId, "APIData.TenjinId"},
                                                        {&APIData::KochavaId, "APIData.KochavaId"}}};

void checkSecrets(APIData& api, const APIData& fallback, const fs::path& file, Log& log) {
    for (const SecretSetting& s : SECRET_SETTINGS) checkSecret(api.*s.member, fallback.*s.member, s.keyPath, file, log);
}

// Each value is checked on its own, so a bad one is replaced alone and the rest of the layer is
// kept. The fallback is the configuration before this layer, not a fixed default: a user's
// fillRate of 1.5 over a shipped 0.5 is reported, and 0.5 stays in force.
void checkRanges(Configuration& c, const Configuration& fallback, const fs::path& file, Log& log) {
    auto& ads = c.localAdService;
    const auto& was = fallback.localAdService;
    using Limits = engine::LocalAdSettings;
    const auto seconds = [](float v) { return v >= 0 && v <= Limits::MAX_SECONDS; };
    const std::string secondsRule = fmt::format("is outside 0 to {}", Limits::MAX_SECONDS);
    check(ads.loadDelaySeconds, was.loadDelaySeconds, seconds, "localAdService.loadDelaySeconds", secondsRule, file, log);
    check(ads.fillRate, was.fillRate, [](float v) { return v >= 0 && v <= 1; }, "localAdService.fillRate",
          "is outside 0 to 1", file, log);
    check(ads.paidValueMicros, was.paidValueMicros, [](int v) { return v >= 0 && v <= Limits::MAX_PAID_VALUE_MICROS; },
          "localAdService.paidValueMicros", fmt::format("is outside 0 to {}", Limits::MAX_PAID_VALUE_MICROS), file, log);
    check(ads.showSeconds, was.showSeconds, seconds, "localAdService.showSeconds", secondsRule, file, log);
    check(ads.closableAfterSeconds, was.closableAfterSeconds, seconds, "localAdService.closableAfterSeconds", secondsRule, file,
          log);
    check(ads.rewardAmount, was.rewardAmount, [](float v) { return v >= 0 && v <= Limits::MAX_REWARD_AMOUNT; },
          "localAdService.rewardAmount", fmt::format("is outside 0 to {}", Limits::MAX_REWARD_AMOUNT), file, log);
    check(c.adMob.testDeviceId, fallback.adMob.testDeviceId, isTestDeviceId, "GoogleAdMobController.testDeviceId",
          "is not 32 hexadecimal digits", file, log);
    check(c.remoteSettings.url, fallback.remoteSettings.url, isWebAddressOrEmpty, "remoteSettings.url",
          "is not an http or https address", file, log);
    checkSongDatabase(c, fallback, file, log);
    checkFileLimits(c.fileLimits, fallback.fileLimits, file, log);
}

// A trusted authority file this layer names is taken from the layer's folder when relative, and
// must be readable; one that is not is reported and the one before it kept.
void checkTrustedAuthority(std::string& file, const std::string& fallback, const fs::path& layer, Log& log) {
    // A value equal to the earlier one was dealt with in its own layer and must not be resolved
    // again against this layer's folder. An empty value is kept, so a layer can clear the file an
    // earlier one named.
    if (file == fallback || file.empty()) return;
    // For a layer at /etc/quartet/quartet.json, the name ca.pem becomes /etc/quartet/ca.pem.
    if (fs::path(file).is_relative()) file = (layer.parent_path() / file).string();
    const auto readable = [](const std::string& path) {
        std::error_code missing;
        return fs::is_regular_file(path, missing) && std::ifstream(path).good();
    };
    check(file, fallback, readable, "network.trustedAuthorityFile", "cannot be read", layer, log);
}

// Reads one layer over the configuration so far; a layer that fails changes nothing.
void readLayer(Configuration& configuration, const fs::path& file, const std::string& text, std::string_view fallbackNote,
               Log& log) {
    Result<Configuration> read = readOver(configuration, text);
    if (!read) {
        log.warning(fmt::format("Configuration: {}: {}; {}", file.string(), read.error().message, fallbackNote));
        return;
    }
    // The checks fall back on configuration, which still holds the earlier layers, so the new
    // values may replace it only after all of them have run.
    checkRanges(*read, configuration, file, log);
    checkSecrets(read->apiData, configuration.apiData, file, log);
    checkTrustedAuthority(read->network.trustedAuthorityFile, configuration.network.trustedAuthorityFile, file, log);
    configuration = std::move(*read);
}

// A variable holding a secret too short to redact safely is reported by name and leaves the setting as it was.
void readSecretFromEnvironment(std::string& secret, const char* variable, Log& log) {
    std::optional<std::string> value = environment(variable);
    if (!value) return;
    if (isUsableSecret(*value)) secret = std::move(*value);
    else log.warning(shortSecretProblem(std::string("the environment variable ") + variable));
}

// TenjinId and KochavaId have no variable and come from the files alone.
void readSecretsFromEnvironment(APIData& api, Log& log) {
    readSecretFromEnvironment(api.SingularAPIKey, SINGULAR_API_KEY_VARIABLE, log);
    readSecretFromEnvironment(api.SingularSecretKey, SINGULAR_SECRET_KEY_VARIABLE, log);
    readSecretFromEnvironment(api.AdjustId, ADJUST_APP_TOKEN_VARIABLE, log);
}

// The environment's secret goes over the file's; a file that cannot be read, or holds a secret too
// short to redact, is said, and the database is then asked without a secret (and refuses).
void readDatabaseSecret(SongDatabaseSettings& database, Log& log) {
    if (!database.secretFile.empty()) {
        Result<std::string> text = engine::readTextFile(database.secretFile);
        // Trailing blanks and line ends are cut, since text files usually end in a newline that is
        // not part of the secret: eight letters and a newline count as 8 characters and are
        // accepted. A file of blanks only yields an empty secret, which passes as none.
        const std::size_t end = text ? text->find_last_not_of(" \t\r\n") : std::string::npos;
        const std::string secret = end == std::string::npos ? std::string() : text->substr(0, end + 1);
        if (!text)
            log.warning("Configuration: songDatabase.secretFile: " + text.error().message +
                        "; the song database is asked without a secret");
        else if (!isUsableSecret(secret)) log.warning(shortSecretProblem("songDatabase.secretFile " + database.secretFile));
        else database.secret = secret;
    }
    readSecretFromEnvironment(database.secret, DATABASE_SECRET_VARIABLE, log);
}

void registerSecrets(const APIData& api, Log& log) {
    for (const SecretSetting& s : SECRET_SETTINGS) log.addSecret(api.*s.member);
}

}  // namespace

// The match is exact and case-sensitive: "ko" gives 1, "KO" gives nothing.
std::optional<int> languageIndex(std::string_view code) {
    for (std::size_t i = 0; i < LANGUAGE_CODES.size(); ++i)
        if (LANGUAGE_CODES[i] == code) return static_cast<int>(i);
    return std::nullopt;
}

// XDG_CONFIG_HOME takes precedence over HOME. The path is only composed here, not tested for
// existence; with neither variable set there is no user file and loadConfiguration goes on without
// one.
std::optional<fs::path> userConfigurationFile() {
    if (auto config = environment("XDG_CONFIG_HOME")) return fs::path(*config) / "quartet" / "quartet.json";
    if (auto home = environment("HOME")) return fs::path(*home) / ".config" / "quartet" / "quartet.json";
    return std::nullopt;
}

// Returns an error in one case only: a file given as configFile cannot be read. If that file reads
// but does not parse, readLayer warns and the earlier layer stays, as it does for the other files.
// Missing shipped defaults are logged as an error, yet loading continues on the built-in values.
Result<Configuration> loadConfiguration(const fs::path& defaults, const std::optional<fs::path>& configFile, Log& log) {
    Configuration configuration;
    if (Result<std::string> text = readText(defaults)) {
        readLayer(configuration, defaults, *text, "the game runs without its shipped defaults (ads off)", log);
    } else {
        log.error("Configuration: the shipped defaults are missing: " + text.error().message +
                  "; the game runs without them (ads off)");
    }

    // A given configFile takes the place of the usual user file; the two are not combined.
    std::optional<fs::path> user = configFile ? configFile : userConfigurationFile();
    if (user) {
        Result<std::string> text = readText(*user);
        std::error_code unknown;
        // A user file at the usual place may simply not exist, so that case stays silent; one that
        // exists but cannot be read gets a warning.
        if (text) readLayer(configuration, *user, *text, "the defaults are used", log);
        else if (configFile) return Error{"--config: " + text.error().message};
        else if (fs::exists(*user, unknown)) log.warning("Configuration: " + text.error().message + "; the defaults are used");
    }

    // The environment is read before the secrets are registered, so that the log learns the values
    // in force; the other way round it would miss those taken from variables.
    readSecretsFromEnvironment(configuration.apiData, log);
    registerSecrets(configuration.apiData, log);
    readDatabaseSecret(configuration.songDatabase, log);
    log.addSecret(configuration.songDatabase.secret);
    return configuration;
}

// Needs a finished configuration, as the ad settings and the identifier are taken from it at once.
// Ownership of the new ad service passes to the engine's services.
void installLocalServices(engine::Engine& engine, const Configuration& configuration, const fs::path& dataFolder) {
    engine::Services& services = engine.services();
    services.setAds(std::make_unique<engine::LocalAdService>(engine.scheduler(), configuration.localAdService));
    services.reports().openFile(dataFolder / REPORT_FILE_NAME);
    engine.application().setIdentifier(configuration.application.identifier);
}

}  // namespace quartet
