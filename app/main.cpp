// quartet: parses the command line, opens the data folder and runs the engine.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "backends/sdl/AudioDevice.h"
#include "backends/sdl/DesktopLoop.h"
#include "backends/sdl/DesktopSystemFunctions.h"
#include "backends/sdl/InputMapper.h"
#include "backends/sdl/LaneKeys.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "engine/audio/OggVorbis.h"
#include "engine/core/Engine.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "game/board/Home.h"
#include "game/integration/Configuration.h"
#include "game/scenes/BoardScene.h"
#include "game/scenes/BoardThemes.h"
#include "game/sim/AutoPlayer.h"
#include "game/sim/BoardSim.h"
#include "game/theme/ThemeManager.h"

namespace {

constexpr int BAD_INPUT = 2;
constexpr int FAILED = 1;
constexpr int HEADLESS_FRAMES = 120;

struct Options {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> config;
};

// How `play` runs: in a window, or headless for a picture.
struct PlayOptions {
    bool headless = false;
    int frames = HEADLESS_FRAMES;
    std::optional<std::filesystem::path> screenshot;
    bool autoplay = false;
    bool noVsync = false;
    std::string keys = quartet::sdl::LaneKeys::DEFAULT;
};

// Opens the settings store in the data folder (a broken file is set aside by the store itself),
// reads the configuration and installs the local services; false, said on standard error, when
// a configuration file named on the command line cannot be read.
bool prepare(quartet::engine::Engine& engine, const Options& options, const std::filesystem::path& folder) {
    engine.setSettings(std::make_unique<quartet::engine::SettingsStore>(
        quartet::engine::SettingsStore::open(folder / "settings.db", engine.log())));
    auto configuration = quartet::loadConfiguration(options.config, engine.log());
    if (!configuration) {
        std::cerr << "quartet: " << configuration.error().message << '\n';
        return false;
    }
    quartet::installLocalServices(engine, *configuration, folder);
    return true;
}

// A fresh folder under the system's temporary folder, removed when the run ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quartet-sim-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

int sim(const Options& options, const quartet::SimOptions& simOptions) {
    quartet::engine::Engine engine;
    engine.log().setSink({});  // the report alone goes to standard output; the log stays quiet
    TemporaryFolder scratch;
    if (!prepare(engine, options, options.dataDir ? *options.dataDir : scratch.path())) return BAD_INPUT;
    const quartet::SimReport report = quartet::BoardSim::run(simOptions);
    std::cout << quartet::engine::writeJson(report) << '\n';
    return 0;
}

// Lane keys touch the centre of their lane on a line a tile's height above the miss line, so a
// whole tile passes the line before it can be missed.
quartet::sdl::LaneLayout boardLanes() {
    using quartet::BoardScene;
    quartet::sdl::LaneLayout layout;
    for (float x : BoardScene::LANE_X) layout.centreX.push_back(x + BoardScene::LANE_WIDTH / 2);
    layout.lineBelowCamera = BoardScene::CAMERA_OFFSET_Y - (BoardScene::MISS_LINE_Y + BoardScene::TILE_HEIGHT);
    return layout;
}

// The gradient background's upper edge follows the colour theme.
void followTheme(quartet::sdl::Renderer& renderer) {
    renderer.setBackgroundTop([]() -> std::optional<quartet::engine::Color> {
        if (!quartet::ThemeManager::instance) return std::nullopt;
        return quartet::ThemeManager::instance->GetColor(quartet::BoardColor::BACKGROUND_TOP);
    });
}

// The demo songs the build synthesised, in name order.
std::vector<std::filesystem::path> demoSongs() {
    std::vector<std::filesystem::path> songs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUARTET_CONTENT_DIR) / "Clip", ec))
        if (entry.path().extension() == ".ogg") songs.push_back(entry.path());
    std::sort(songs.begin(), songs.end());
    return songs;
}

// The standalone board plays one of the demo songs (the first, or one at random); without one it is silent.
void chooseSong(quartet::engine::Engine& engine, bool atRandom) {
    const auto songs = demoSongs();
    if (songs.empty()) {
        std::cerr << "quartet: no demo song in " << QUARTET_CONTENT_DIR << "; the board plays without music\n";
        return;
    }
    const std::size_t pick = atRandom ? static_cast<std::size_t>(engine.random().range(0, static_cast<int>(songs.size()))) : 0;
    auto clip = quartet::engine::loadOggVorbisFile(songs[pick]);
    if (!clip) {
        std::cerr << "quartet: " << clip.error().message << "; the board plays without music\n";
        return;
    }
    if (quartet::Home::instance) quartet::Home::instance->audioClip = *clip;
}

// Renders the board offscreen for a number of frames and writes the last one as a picture.
int playHeadless(const Options& options, const PlayOptions& play) {
    quartet::engine::Engine engine;
    engine.log().setSink({});
    TemporaryFolder scratch;
    if (!prepare(engine, options, options.dataDir ? *options.dataDir : scratch.path())) return BAD_INPUT;
    quartet::BoardScene::registerIn(engine.scenes());
    auto window = quartet::sdl::Window::open(engine.screen(), {.vsync = false, .offscreen = true});
    if (!window) {
        std::cerr << "quartet: cannot draw headless: " << window.error().message << '\n';
        return FAILED;
    }
    quartet::sdl::Renderer renderer(engine, **window);
    followTheme(renderer);
    quartet::headless::HeadlessDriver driver(engine);
    driver.loadScene(quartet::BoardScene::NAME);
    chooseSong(engine, false);
    quartet::AutoPlayer player(driver, std::nullopt);
    if (play.autoplay) player.releaseStartTile();
    for (int frame = 0; frame < play.frames && !engine.application().quitRequested(); ++frame) {
        if (play.autoplay) player.act();
        driver.step();
    }
    if (!play.screenshot) return 0;
    const auto saved = renderer.saveScreenshot(*play.screenshot);
    if (!saved) {
        std::cerr << "quartet: " << saved.error().message << '\n';
        return FAILED;
    }
    return 0;
}

// Plays the board in a window until it closes; empty when no window can be opened (said on standard error).
std::optional<int> playInWindow(const Options& options, const PlayOptions& play, const quartet::sdl::LaneKeys& keys) {
    quartet::engine::Engine engine;
    if (!prepare(engine, options, quartet::engine::dataFolder(options.dataDir))) return BAD_INPUT;
    engine.random().setSeed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    quartet::BoardScene::registerIn(engine.scenes());
    auto window = quartet::sdl::Window::open(engine.screen(), {.vsync = !play.noVsync});
    if (!window) {
        std::cerr << "quartet: " << window.error().message << "; playing one run headless with the autoplay player instead\n";
        return std::nullopt;
    }
    engine.application().setPlatform(quartet::engine::Platform::Desktop);
    engine.setSystemFunctions(std::make_unique<quartet::sdl::DesktopSystemFunctions>());
    auto audio = quartet::sdl::AudioDevice::open(engine.audio());
    if (!audio) std::cerr << "quartet: " << audio.error().message << "; playing without sound\n";
    quartet::sdl::Renderer renderer(engine, **window);
    followTheme(renderer);
    quartet::sdl::InputMapper input(engine, **window, boardLanes(), keys);
    engine.scenes().loadScene(quartet::BoardScene::NAME);
    engine.settle();
    chooseSong(engine, true);
    quartet::sdl::DesktopLoop(engine, **window, renderer, input).run();
    return 0;
}

int play(const Options& options, const PlayOptions& play) {
    const auto keys = quartet::sdl::LaneKeys::parse(play.keys, std::size(quartet::BoardScene::LANE_X));
    if (!keys) {
        std::cerr << "quartet: --keys: " << keys.error().message << '\n';
        return BAD_INPUT;
    }
    if (play.headless) return playHeadless(options, play);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cerr << "quartet: no display (DISPLAY and WAYLAND_DISPLAY are unset); playing one run headless with the autoplay player\n";
    } else if (const auto played = playInWindow(options, play, *keys)) {
        return *played;
    }
    quartet::SimOptions autoplay;
    autoplay.autoplay = true;
    return sim(options, autoplay);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"quartet: a four-lane music game"};
    app.set_version_flag("--version", std::string("quartet ") + QUARTET_VERSION);
    app.require_subcommand(0, 1);
    app.fallthrough();  // options of the program may follow the subcommand
    Options options;
    app.add_option("--config", options.config, "settings file read over the shipped defaults (default: $XDG_CONFIG_HOME/quartet/quartet.json)");
    app.add_option("--data-dir", options.dataDir, "folder for saved games and settings (default: $QUARTET_DATA_DIR, else $XDG_DATA_HOME/quartet)");
    PlayOptions playOptions;
    CLI::App* playCommand = app.add_subcommand("play", "play the game (the default)");
    CLI::Option* headless = playCommand->add_flag("--headless", playOptions.headless, "draw offscreen, without a window or sound card");
    playCommand->add_option("--frames", playOptions.frames, "headless: frames to run (default 120)")->check(CLI::PositiveNumber)->needs(headless);
    playCommand->add_option("--screenshot", playOptions.screenshot, "headless: write the last frame to this PNG file")->needs(headless);
    playCommand->add_flag("--autoplay", playOptions.autoplay, "headless: a player that touches every tile")->needs(headless);
    playCommand->add_flag("--no-vsync", playOptions.noVsync, "present frames without waiting for the display");
    playCommand->add_option("--keys", playOptions.keys, "one key per lane, left to right (default DFJK)");

    quartet::SimOptions simOptions;
    CLI::App* simCommand = app.add_subcommand("sim", "play the board headless and print its values as JSON when the run ends");
    simCommand->add_flag("--autoplay", simOptions.autoplay, "a player that touches every tile");
    simCommand->add_option("--autoplay-tiles", simOptions.autoplayTiles, "the same player, touching only the first N tiles")
        ->check(CLI::NonNegativeNumber);
    simCommand->add_option("--seed", simOptions.seed, "seed of the random numbers");
    simCommand->add_option("--seconds", simOptions.seconds, "game time after which the run ends (default 600)")->check(CLI::PositiveNumber);
    simCommand->add_option("--frame-time", simOptions.frameTime, "seconds per frame (default 1/60)")->check(CLI::Range(0.0001, 1.0));

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return BAD_INPUT;
    }
    if (simCommand->parsed()) return sim(options, simOptions);
    return play(options, playOptions);
}
