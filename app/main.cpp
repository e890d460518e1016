// quartet: parses the command line, opens the data folder and runs the engine.
#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameSetup.h"
#include "app/sim/BoardSim.h"
#include "app/sim/GameSim.h"
#include "app/sim/OnlineSim.h"
#include "backends/headless/HeadlessDriver.h"
#include "backends/sdl/AudioConnection.h"
#include "backends/sdl/AudioDevice.h"
#include "backends/sdl/DesktopLoop.h"
#include "backends/sdl/DesktopSystemFunctions.h"
#include "backends/sdl/InputMapper.h"
#include "backends/sdl/LaneLayout.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/LogFile.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/SettingsStore.h"
#include "game/menu/PlayerSettings.h"
#include "game/scenes/BoardScene.h"
#include "game/scenes/MenuScene.h"

namespace {

using quartet::app::boardLanes;
using quartet::app::followTheme;
using quartet::app::Options;
using quartet::app::prepare;
using quartet::app::registerGame;

constexpr int BAD_INPUT = 2;
constexpr int FAILED = 1;
constexpr int NO_SONG = 3;
constexpr int NOT_PLAYED = 4;  // sim: the run asked for never started or never ended
constexpr int HEADLESS_FRAMES = 120;
constexpr const char* LOG_FILE = "quartet.log";
// The program's start, as near as it can tell: set while the program is loaded, before main runs.
const auto PROGRAM_START = std::chrono::steady_clock::now();

// How `play` runs: in a window, or headless for a picture.
struct PlayOptions {
    bool headless = false;
    int frames = HEADLESS_FRAMES;
    std::optional<std::filesystem::path> screenshot;
    bool autoplay = false;
    std::optional<int> autoplayTiles;
    bool noVsync = false;
    std::optional<std::string> keys;              // the lane keys for this run, over the stored ones
    std::vector<std::filesystem::path> addSongs;  // files to add to My songs, as if dropped on the window at the start
};

// Sends the log to its file in the data folder and to standard error: there only warnings and
// errors, unless verbose. A file that cannot be opened is said once; the log then goes on without it.
void routeLog(quartet::engine::Log& log, const Options& options) {
    using quartet::engine::LogLevel;
    log.setSink(
        [](LogLevel level, std::string_view text) { std::cerr << "quartet: " << quartet::engine::Log::labelled(level, text) << '\n'; });
    log.setSinkLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
    auto file = quartet::engine::LogFile::open(quartet::engine::dataFolder(options.dataDir) / LOG_FILE);
    if (!file) {
        log.warning(file.error().message + "; the log goes to standard error only");
        return;
    }
    log.setFile(std::move(file.value()));
}

// Holds the folder of the run's settings store for as long as the lock lives; empty, said as an
// error, when another program holds it. A folder that cannot hold a lock file is only a warning.
std::optional<quartet::engine::DataFolderLock> lockDataFolder(const std::filesystem::path& folder, quartet::engine::Log& log) {
    auto lock = quartet::engine::DataFolderLock::take(folder);
    if (!lock) {
        log.error(lock.error().message + "; one quartet at a time may use a data folder");
        return std::nullopt;
    }
    if (!lock->held()) log.warning(lock->problem() + "; a second quartet on this data folder would not be noticed");
    return std::move(*lock);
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

// Whether the settings store holds every change of the run; what it could not save is said as an error.
bool progressSaved(quartet::engine::Engine& engine) {
    quartet::engine::SettingsStore& settings = engine.settings();
    if (settings.save()) return true;
    engine.log().error("progress of this run could not be saved: " + *settings.saveProblem());
    return false;
}

// Prints a run's report; a run that never started or never ended says why and ends with NOT_PLAYED.
int reportRun(quartet::engine::Engine& engine, const std::string& report, const std::optional<std::string>& unplayed, bool saved) {
    std::cout << report << '\n';
    if (!unplayed) return saved ? 0 : FAILED;
    engine.log().error(*unplayed);
    return NOT_PLAYED;
}

// The report as JSON; a practice run's says where and how fast it played.
std::string simReportText(const quartet::GameSimRun& run) {
    if (!run.practice) return quartet::engine::writeJson(run.report);
    quartet::PracticeReport<quartet::GameSimReport> practised;
    static_cast<quartet::GameSimReport&>(practised) = run.report;
    practised.practice = *run.practice;
    return quartet::engine::writeJson(practised);
}

// Plays headless and prints the run's values as JSON: the standalone board, or (whole) the whole
// game from its song list, whose one song is the chart given with --chart; online, the list and
// its icons are timed from the program's start.
int sim(const Options& options, const quartet::SimOptions& simOptions, bool whole) {
    std::optional<quartet::engine::DataFolderLock> lock;  // outlives the engine and its store
    quartet::engine::Engine engine;
    routeLog(engine.log(), options);  // the report alone goes to standard output
    TemporaryFolder scratch;
    const std::filesystem::path folder = options.dataDir ? *options.dataDir : scratch.path();
    if (!(lock = lockDataFolder(folder, engine.log()))) return FAILED;
    const auto configuration = prepare(engine, options, folder);
    if (!configuration) return BAD_INPUT;
    if (!whole) {
        const quartet::SimReport report = quartet::BoardSim::run(simOptions);
        return reportRun(engine, quartet::engine::writeJson(report), quartet::BoardSim::unfinished(report, simOptions), true);
    }
    if (!registerGame(engine, options, *configuration, folder)) return BAD_INPUT;
    engine.random().setSeed(simOptions.seed);
    quartet::headless::HeadlessDriver driver(engine, simOptions.frameTime);
    driver.loadScene(quartet::MenuScene::NAME);
    quartet::GameSimOptions play;
    play.autoplay = simOptions.autoplay || simOptions.autoplayTiles.has_value();
    play.autoplayTiles = simOptions.autoplayTiles;
    play.seconds = simOptions.seconds;
    if (simOptions.practiceStart || simOptions.practiceSpeed)
        play.practice = quartet::PracticeRun{simOptions.practiceStart.value_or(0),
                                             simOptions.practiceSpeed.value_or(quartet::PracticeRun::FASTEST_PERCENT)};
    if (!options.online) {
        const quartet::GameSimRun run = quartet::GameSim::play(driver, play);
        return reportRun(engine, simReportText(run), run.unplayed, progressSaved(engine));
    }
    const auto run = quartet::OnlineSim::run(driver, play, PROGRAM_START);
    if (!run) {
        std::cerr << "quartet: " << run.error().message << '\n';
        return NO_SONG;
    }
    return reportRun(engine, quartet::engine::writeJson(run->report), run->unplayed, progressSaved(engine));
}

// Renders the game offscreen for a number of frames and writes the last one as a picture; with
// --autoplay the first song is played from the list. The board shows the lane keys as bound.
int playHeadless(const Options& options, const PlayOptions& play, const std::optional<quartet::sdl::LaneKeys>& keys) {
    std::optional<quartet::engine::DataFolderLock> lock;  // outlives the engine and its store
    quartet::engine::Engine engine;
    routeLog(engine.log(), options);
    TemporaryFolder scratch;
    const std::filesystem::path folder = options.dataDir ? *options.dataDir : scratch.path();
    if (!(lock = lockDataFolder(folder, engine.log()))) return FAILED;
    const auto configuration = prepare(engine, options, folder);
    if (!configuration) return BAD_INPUT;
    if (!registerGame(engine, options, *configuration, folder)) return BAD_INPUT;
    engine.input().setLaneKeys(keys ? *keys : quartet::PlayerSettings::laneKeys());
    auto window = quartet::sdl::Window::open(engine.screen(), {.vsync = false, .offscreen = true});
    if (!window) {
        engine.log().error("cannot draw headless: " + window.error().message);
        return FAILED;
    }
    quartet::sdl::Renderer renderer(engine, **window);
    followTheme(renderer);
    quartet::headless::HeadlessDriver driver(engine);
    driver.loadScene(quartet::MenuScene::NAME);
    for (const std::filesystem::path& song : play.addSongs) driver.dropFile(song);
    quartet::GameSimOptions script;
    script.play = play.autoplay || play.autoplayTiles.has_value();
    script.autoplay = script.play;
    script.autoplayTiles = play.autoplayTiles;
    quartet::GameSim sim(driver, script);
    for (int frame = 0; frame < play.frames && !engine.application().quitRequested(); ++frame) {
        if (!sim.step()) driver.step();
        // Nothing shows the frames, so nothing would wait for them: the software rasterizer would
        // queue frame after frame and hold their memory.
        renderer.finish();
    }
    if (!play.screenshot) return 0;
    const auto saved = renderer.saveScreenshot(*play.screenshot);
    if (!saved) {
        engine.log().error(saved.error().message);
        return FAILED;
    }
    return 0;
}

// The sound card, opened for the mixer of the engine.
quartet::engine::Result<std::unique_ptr<quartet::sdl::AudioOutput>> openSoundCard(quartet::engine::Engine& engine) {
    auto device = quartet::sdl::AudioDevice::open(engine.audio());
    if (!device) return device.error();
    return std::unique_ptr<quartet::sdl::AudioOutput>(std::move(device.value()));
}

// Plays the game in a window until it closes; empty when no window can be opened (logged as a warning).
std::optional<int> playInWindow(const Options& options, const PlayOptions& play, const std::optional<quartet::sdl::LaneKeys>& keys) {
    std::optional<quartet::engine::DataFolderLock> lock;  // outlives the engine and its store
    quartet::engine::Engine engine;
    routeLog(engine.log(), options);
    const std::filesystem::path folder = quartet::engine::dataFolder(options.dataDir);
    if (!(lock = lockDataFolder(folder, engine.log()))) return FAILED;
    const auto configuration = prepare(engine, options, folder);
    if (!configuration) return BAD_INPUT;
    if (!registerGame(engine, options, *configuration, folder)) return BAD_INPUT;
    engine.random().setSeed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto window = quartet::sdl::Window::open(engine.screen(), {.vsync = !play.noVsync});
    if (!window) {
        engine.log().warning(window.error().message + "; playing one run headless with the autoplay player instead");
        return std::nullopt;
    }
    engine.application().setPlatform(quartet::engine::Platform::Desktop);
    engine.setSystemFunctions(std::make_unique<quartet::sdl::DesktopSystemFunctions>());
    quartet::sdl::AudioConnection audio(engine.audio(), engine.log(), engine.notices(), [&engine] { return openSoundCard(engine); });
    audio.connect();
    quartet::sdl::Renderer renderer(engine, **window);
    followTheme(renderer);
    quartet::sdl::InputMapper input(engine, **window, boardLanes(), keys ? *keys : quartet::PlayerSettings::laneKeys());
    engine.scenes().loadScene(quartet::MenuScene::NAME);
    for (const std::filesystem::path& song : play.addSongs) engine.input().fileDropped(song);
    engine.settle();
    quartet::sdl::DesktopLoop(engine, **window, renderer, input, &audio).run();
    return 0;
}

int play(const Options& options, const PlayOptions& play) {
    std::optional<quartet::sdl::LaneKeys> keys;
    if (play.keys) {
        auto parsed = quartet::sdl::LaneKeys::parse(*play.keys, std::size(quartet::BoardScene::LANE_X));
        if (!parsed) {
            std::cerr << "quartet: --keys: " << parsed.error().message << '\n';
            return BAD_INPUT;
        }
        keys = *parsed;
    }
    if (play.headless) return playHeadless(options, play, keys);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cerr << "quartet: no display (DISPLAY and WAYLAND_DISPLAY are unset); playing one run headless with the autoplay player\n";
    } else if (const auto played = playInWindow(options, play, keys)) {
        return *played;
    }
    quartet::SimOptions autoplay;
    autoplay.autoplay = true;
    return sim(options, autoplay, true);
}

// The program's own options and texts, shared by both commands.
void addProgramOptions(CLI::App& app, Options& options) {
    app.set_version_flag("--version", std::string("quartet ") + QUARTET_VERSION);
    app.require_subcommand(0, 1);
    app.fallthrough();  // options of the program may follow the subcommand
    app.footer(
        "The built-in songs and the shipped default settings are read from $QUARTET_CONTENT_DIR, else from share/quartet "
        "beside the program's bin folder, else from the build folder the program was built in.");
    options.content = quartet::engine::contentFolder(quartet::engine::programFile(), QUARTET_CONTENT_DIR);
    app.add_option("--config", options.config,
                   "settings file read over the shipped defaults (default: $XDG_CONFIG_HOME/quartet/quartet.json)");
    app.add_option("--data-dir", options.dataDir,
                   "folder for saved games, settings and the log quartet.log (default: $QUARTET_DATA_DIR, else $XDG_DATA_HOME/quartet)");
    app.add_flag("--verbose", options.verbose, "write every log line to standard error, not only warnings and errors");
}

// quartet play and its options.
void addPlayCommand(CLI::App& app, Options& options, PlayOptions& playOptions) {
    CLI::App* playCommand = app.add_subcommand("play", "play the game (the default)");
    CLI::Option* headless = playCommand->add_flag("--headless", playOptions.headless, "draw offscreen, without a window or sound card");
    playCommand->add_option("--frames", playOptions.frames, "headless: frames to run (default 120)")
        ->check(CLI::PositiveNumber)
        ->needs(headless);
    playCommand->add_option("--screenshot", playOptions.screenshot, "headless: write the last frame to this PNG file")->needs(headless);
    playCommand->add_flag("--autoplay", playOptions.autoplay, "headless: play the first song with a player that touches every tile")
        ->needs(headless);
    playCommand->add_option("--autoplay-tiles", playOptions.autoplayTiles, "headless: the same player, touching only the first N tiles")
        ->check(CLI::NonNegativeNumber)
        ->needs(headless);
    CLI::Option* chart = playCommand->add_option("--chart", options.chart, "play this chart file as the only song (for song makers)")
                             ->check(CLI::ExistingFile);
    playCommand->add_option("--audio", options.audio, "with --chart: the song's music, an Ogg Vorbis file")
        ->check(CLI::ExistingFile)
        ->needs(chart);
    playCommand->add_flag("--no-vsync", playOptions.noVsync, "present frames without waiting for the display");
    playCommand->add_flag("--online", options.online, "download the songs from the song database (songDatabase in the configuration)")
        ->excludes(chart);
    playCommand->add_option("--lang", options.language, "the language of the songs listed online: en, ko or ja")
        ->check(CLI::IsMember({"en", "ko", "ja"}));
    playCommand->add_option("--add-song", playOptions.addSongs,
                            "add this Ogg Vorbis file to My songs, as dropping it on the window does (may be given more than once)");
    playCommand->add_option(
        "--keys", playOptions.keys,
        "one key per lane, left to right, for this run, an arrow as {Left}, {Down}, {Up} or {Right} (default: the keys set in the "
        "game, at first DFJK)");
}

// A second of the song, 0 or more.
CLI::Validator practiceStartCheck() {
    return CLI::Validator(
        [](const std::string& text) {
            double seconds = -1;
            const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            if (problem != std::errc() || end != text.data() + text.size() || !(seconds >= 0))
                return std::string("seconds of the song, 0 or more, not ") + text;
            return std::string();
        },
        "SECONDS");
}

// A practice speed in percent.
CLI::Validator practiceSpeedCheck() {
    return CLI::Validator(
        [](const std::string& text) {
            int percent = 0;
            const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), percent);
            if (problem != std::errc() || end != text.data() + text.size() || !quartet::PracticeRun::validPercent(percent))
                return std::string("a speed in percent: 50 to 100 in steps of 5, not ") + text;
            return std::string();
        },
        "PERCENT");
}

// quartet sim and its options.
CLI::App* addSimCommand(CLI::App& app, Options& options, quartet::SimOptions& simOptions) {
    CLI::App* simCommand = app.add_subcommand("sim", "play the board headless and print its values as JSON when the run ends");
    simCommand->footer(
        "Exit status: 0 the run reached its result (the song completed or failed); 1 the data folder is in use by another quartet, "
        "or progress could not be saved; 2 bad input: an option, the configuration, or a chart that cannot be played; "
        "3 --online: no song is listed; 4 the run asked for never started or never ended (the song's row could not be pressed, "
        "the game answered the press with a notice, the time limit of --seconds came first), or --online: the song's music "
        "could not be fetched and the default clip played in its place. A run's report goes to standard output whenever "
        "one was played; the reason for a status other than 0 goes to standard error.");
    simCommand->add_flag("--autoplay", simOptions.autoplay, "a player that touches every tile");
    CLI::Option* simChart =
        simCommand
            ->add_option("--chart", options.chart, "play this chart through the whole game: menu, board, revive offer (declined), result")
            ->check(CLI::ExistingFile);
    simCommand
        ->add_flag("--online", options.online,
                   "play the first song of the song database's list through the whole game; exit status 3 when no song is listed")
        ->excludes(simChart);
    simCommand->add_option("--lang", options.language, "the language of the songs listed online: en, ko or ja")
        ->check(CLI::IsMember({"en", "ko", "ja"}));
    simCommand->add_option("--autoplay-tiles", simOptions.autoplayTiles, "the same player, touching only the first N tiles")
        ->check(CLI::NonNegativeNumber);
    simCommand->add_option("--seed", simOptions.seed, "seed of the random numbers");
    simCommand
        ->add_option("--seconds", simOptions.seconds,
                     "game time after which a run without a result is given up (exit status 4; default 600)")
        ->check(CLI::PositiveNumber);
    simCommand->add_option("--frame-time", simOptions.frameTime, "seconds per frame (default 1/60)")->check(CLI::Range(0.0001, 1.0));
    simCommand
        ->add_option("--practice-start", simOptions.practiceStart,
                     "with --chart: a practice run through the song's practice button, from this second of the song (default 0; "
                     "a point past the last tile starts at the last tile); it pays and stores nothing")
        ->check(practiceStartCheck())
        ->needs(simChart);
    simCommand
        ->add_option("--practice-speed", simOptions.practiceSpeed,
                     "with --chart: a practice run at this percent of the song's speed, 50 to 100 in steps of 5 (default 100)")
        ->check(practiceSpeedCheck())
        ->needs(simChart);
    return simCommand;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"quartet: a four-lane music game"};
    Options options;
    addProgramOptions(app, options);
    PlayOptions playOptions;
    addPlayCommand(app, options, playOptions);
    quartet::SimOptions simOptions;
    const CLI::App* simCommand = addSimCommand(app, options, simOptions);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return BAD_INPUT;
    }
    if (simCommand->parsed()) return sim(options, simOptions, options.chart.has_value() || options.online);
    return play(options, playOptions);
}
