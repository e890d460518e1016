#pragma once
// What every way of playing sets up alike, the desktop's (a window, headless, the sims) and the
// browser's: the options of a run, an engine's settings store, configuration, services and HTTP
// client, and the menu and the board registered with the catalogue to list (the built-in songs,
// or one chart); the board's lane keys and the background that follows the colour theme.
#include <filesystem>
#include <optional>
#include <string>

#include "backends/sdl/LaneLayout.h"
#include "backends/sdl/Renderer.h"
#include "engine/core/Engine.h"
#include "game/integration/Configuration.h"

namespace quartet::app {

/// How a run plays: where its files are and which songs it lists.
struct Options {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> config;
    std::optional<std::filesystem::path> chart;  // play this chart alone instead of the built-in songs
    std::optional<std::filesystem::path> audio;  // ... with this music
    std::filesystem::path content;               // the built-in songs and the shipped defaults
    std::string builtInMusic;                    // where the built-in songs' music is fetched from when content lacks it
    bool verbose = false;                        // every log line on standard error, not only failures
    bool online = false;                         // the songs come from the song database
    std::optional<std::string> language;         // the songs' language over the configuration's
};

/// Opens the settings store in the data folder (a broken file is set aside by the store itself),
/// reads the configuration, installs the local services and the HTTP client (its trusted
/// authority, the database secret to redact), and names the built-in content; none, logged as an
/// error, when a configuration file named on the command line cannot be read.
std::optional<Configuration> prepare(engine::Engine& engine, const Options& options, const std::filesystem::path& folder);
/// Registers the menu and the board; false, logged as an error, when what they need cannot be read.
bool registerGame(engine::Engine& engine, const Options& options, const Configuration& configuration, const std::filesystem::path& folder);
/// The key-to-lane mapping's places: a lane key presses a finger at the centre of its lane on the
/// board's hit line (BoardScene's LANE_X, LANE_WIDTH and HIT_LINE_Y), which InputMapper turns into
/// a screen point through the main camera at each press.
sdl::LaneLayout boardLanes();
/// The gradient background's upper edge follows the colour theme.
void followTheme(sdl::Renderer& renderer);

}  // namespace quartet::app
