// quartet: parses the command line, opens the data folder and runs the engine.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "game/scenes/BoardScene.h"
#include "game/sim/BoardSim.h"

namespace {

constexpr int BAD_INPUT = 2;
constexpr int BOARD_PREVIEW_FRAMES = 10;

struct Options {
    std::optional<std::filesystem::path> dataDir;
};

// Opens the settings file in a data folder; a broken file is set aside by the store itself.
void openSettings(quartet::engine::Engine& engine, const std::filesystem::path& folder) {
    engine.setSettings(std::make_unique<quartet::engine::SettingsStore>(
        quartet::engine::SettingsStore::open(folder / "settings.db", engine.log())));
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

// The window comes with the desktop front end; until then the board runs a few headless frames.
int play(const Options& options) {
    quartet::engine::Engine engine;
    openSettings(engine, quartet::engine::dataFolder(options.dataDir));
    quartet::BoardScene::registerIn(engine.scenes());
    quartet::headless::HeadlessDriver driver(engine);
    driver.loadScene(quartet::BoardScene::NAME);
    driver.run(BOARD_PREVIEW_FRAMES);
    return 0;
}

int sim(const Options& options, const quartet::SimOptions& simOptions) {
    quartet::engine::Engine engine;
    engine.log().setSink({});  // the report alone goes to standard output; the log stays quiet
    TemporaryFolder scratch;
    openSettings(engine, options.dataDir ? *options.dataDir : scratch.path());
    const quartet::SimReport report = quartet::BoardSim::run(simOptions);
    std::cout << quartet::engine::writeJson(report) << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"quartet: a four-lane music game"};
    app.set_version_flag("--version", std::string("quartet ") + QUARTET_VERSION);
    app.require_subcommand(0, 1);
    app.fallthrough();  // options of the program may follow the subcommand
    Options options;
    app.add_option("--data-dir", options.dataDir, "folder for saved games and settings (default: $QUARTET_DATA_DIR, else $XDG_DATA_HOME/quartet)");
    app.add_subcommand("play", "play the game (the default)");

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
    return play(options);
}
