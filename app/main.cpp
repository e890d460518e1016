// quartet: parses the command line, opens the data folder and runs the engine.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"

namespace {

constexpr int EMPTY_SCENE_FRAMES = 10;

struct Options {
    std::optional<std::filesystem::path> dataDir;
};

// Opens the settings file in the data folder; a broken file is set aside by the store itself.
void openSettings(quartet::engine::Engine& engine, const Options& options) {
    const auto folder = quartet::engine::dataFolder(options.dataDir);
    engine.setSettings(std::make_unique<quartet::engine::SettingsStore>(
        quartet::engine::SettingsStore::open(folder / "settings.db", engine.log())));
}

// The game's scenes come with the board; until then the engine runs an empty scene briefly.
int play(const Options& options) {
    quartet::engine::Engine engine;
    openSettings(engine, options);
    engine.scenes().registerScene("Empty", [](quartet::engine::Scene&) {});
    quartet::headless::HeadlessDriver driver(engine);
    driver.loadScene("Empty");
    driver.run(EMPTY_SCENE_FRAMES);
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
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return play(options);
}
