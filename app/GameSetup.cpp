#include "app/GameSetup.h"

#include <memory>
#include <utility>

#include "engine/audio/OggVorbis.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "game/common/SongData.h"
#include "game/menu/Jsondata.h"
#include "game/scenes/BoardScene.h"
#include "game/scenes/BoardThemes.h"
#include "game/scenes/MenuScene.h"
#include "game/theme/ThemeManager.h"

namespace quartet::app {

namespace {

// In the data folder: the last song catalogue read, kept for a start without a network, and the
// downloaded icons and song audio.
constexpr const char* KEPT_CATALOGUE_FOLDER = "catalogue";
constexpr const char* MEDIA_CACHE_FOLDER = "cache";
// In the data folder: where online mode exports the listed language's songs, when the file is there.
constexpr const char* LOCAL_CATALOGUE_FILE = "local-catalogue.json";
// In the data folder: the player's own songs, a folder each.
constexpr const char* MY_SONGS_FOLDER = "My songs";

// The identifier of a chart given on the command line, in its one-song catalogue.
constexpr const char* CHART_UID = "chart";

// A catalogue of one song: the chart given on the command line, unlocked, with its music when
// one is given. An error names the file and what is wrong with it; a chart with nothing to play
// is refused.
engine::Result<std::string> chartCatalogue(engine::Engine& engine, const Options& options, const FileLimits& limits) {
    const auto read = engine::readTextFile(*options.chart, static_cast<std::uintmax_t>(limits.chartBytes));
    if (!read) return engine::Error{"cannot read the chart: " + read.error().message};
    const std::string& text = *read;
    const auto chart = SongData::Parse(text);
    if (!chart) return engine::Error{options.chart->string() + ": " + chart.error().message};
    if (const auto playable = chart->checkPlayable(); !playable)
        return engine::Error{options.chart->string() + ": " + playable.error().message};
    if (options.audio) {
        const auto clip = engine::loadOggVorbisFile(*options.audio, static_cast<std::uintmax_t>(limits.audioBytes));
        if (!clip) return engine::Error{clip.error().message};
        engine::Resources resources = engine.resources();
        resources.add(std::string("Clip/") + CHART_UID, *options.audio);
        engine.setResources(std::move(resources));
    }
    GameData song;
    song.SongName = chart->songName.empty() ? options.chart->stem().string() : chart->songName;
    song.EditData.Json = text;
    song.UID = CHART_UID;
    Jsondata catalogue;
    catalogue.JsonVersion = "1.0";
    catalogue.data.push_back(std::move(song));
    catalogue.variable.SongsOrder = CHART_UID;
    catalogue.variable.SongsUnlocked = CHART_UID;
    return engine::tryWriteJson(catalogue);
}

// The menu's settings: the configuration's, and the catalogue to list (the built-in songs, or the
// chart given on the command line).
engine::Result<MenuScene::Settings> menuSettings(engine::Engine& engine, const Options& options, const Configuration& configuration,
                                                 const std::filesystem::path& folder) {
    MenuScene::Settings settings;
    settings.persistent = PersistentObjects::from(configuration);
    settings.storeAddress = configuration.application.storeAddress;
    settings.persistent.production = !options.online;
    settings.language = languageIndex(options.language.value_or(configuration.language)).value_or(0);
    settings.stallSeconds = configuration.songDatabase.stallSeconds;
    settings.fileLimits = configuration.fileLimits;
    settings.keptCatalogue.folder = folder / KEPT_CATALOGUE_FOLDER;
    settings.mediaCache = {folder / MEDIA_CACHE_FOLDER, std::uintmax_t(configuration.songDatabase.cacheMegabytes) << 20};
    settings.localCatalogue = (folder / LOCAL_CATALOGUE_FILE).string();
    settings.mySongsFolder = folder / MY_SONGS_FOLDER;
    settings.builtInMusic = options.builtInMusic;
    if (options.chart) {
        auto catalogue = chartCatalogue(engine, options, configuration.fileLimits);
        if (!catalogue) return catalogue.error();
        settings.catalogue = std::move(*catalogue);
    } else {
        auto catalogue = engine.resources().text("catalogue", static_cast<std::uintmax_t>(configuration.fileLimits.catalogueBytes));
        if (!catalogue)
            return engine::Error{"no built-in song catalogue in " + options.content.string() + ": " + catalogue.error().message};
        settings.catalogue = std::move(*catalogue);
    }
    return settings;
}

}  // namespace

std::optional<Configuration> prepare(engine::Engine& engine, const Options& options, const std::filesystem::path& folder) {
    engine.setSettings(std::make_unique<engine::SettingsStore>(engine::SettingsStore::open(folder / "settings.db", engine.log())));
    auto configuration = loadConfiguration(options.content / DEFAULTS_FILE_NAME, options.config, engine.log());
    if (!configuration) {
        engine.log().error(configuration.error().message);
        return std::nullopt;
    }
    installLocalServices(engine, *configuration, folder);
    engine.setHttp(std::make_unique<engine::HttpClient>(
        engine.scheduler(), engine.log(),
        engine::HttpSettings{configuration->network.trustedAuthorityFile, {configuration->songDatabase.secret}}));
    engine.setResources(engine::Resources(options.content));
    return *configuration;
}

bool registerGame(engine::Engine& engine, const Options& options, const Configuration& configuration, const std::filesystem::path& folder) {
    auto settings = menuSettings(engine, options, configuration, folder);
    if (!settings) {
        engine.log().error(settings.error().message);
        return false;
    }
    MenuScene::registerIn(engine.scenes(), std::move(*settings));
    BoardScene::registerIn(engine.scenes());
    return true;
}

sdl::LaneLayout boardLanes() {
    sdl::LaneLayout layout;
    for (float x : BoardScene::LANE_X) layout.centreX.push_back(x + BoardScene::LANE_WIDTH / 2);
    layout.lineBelowCamera = BoardScene::CAMERA_OFFSET_Y - BoardScene::HIT_LINE_Y;
    return layout;
}

void followTheme(sdl::Renderer& renderer) {
    renderer.setBackgroundTop([]() -> std::optional<engine::Color> {
        if (!ThemeManager::instance) return std::nullopt;
        return ThemeManager::instance->GetColor(BoardColor::BACKGROUND_TOP);
    });
}

}  // namespace quartet::app
