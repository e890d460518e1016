// quartet in a browser: the built-in songs, the data folder on the page's lasting storage, the
// game in the page's canvas. The page (backends/web/page) loads the content and reads the data
// folder in before this starts; what cannot start is said on the page.
#include <emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/web/PageAutomation.h"
#include "backends/sdl/AudioConnection.h"
#include "backends/sdl/AudioDevice.h"
#include "backends/sdl/InputMapper.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "backends/web/BrowserHaptics.h"
#include "backends/web/BrowserLoop.h"
#include "backends/web/BrowserStorage.h"
#include "backends/web/BrowserSystemFunctions.h"
#include "engine/core/Engine.h"
#include "game/menu/PlayerSettings.h"
#include "game/scenes/MenuScene.h"

namespace {

// Where the page's data package puts the built-in songs, the shipped defaults and the fonts.
constexpr const char* CONTENT_FOLDER = "/quartet/content";
// Sample frames per block: SDL mixes on the main thread here, between frames, so a block must
// outlast the gaps between them (10.7 ms at 48 kHz; the mixer hears the latency that follows).
constexpr int AUDIO_BLOCK_FRAMES = 512;

EM_JS(void, pageFail, (const char* why), { Module.quartetPage.fail(UTF8ToString(why)); });
EM_JS(int, pageIsPhone, (), { return Module.quartetPage.isPhone() ? 1 : 0; });
EM_JS(int, pageAsksVerbose, (), { return new URLSearchParams(location.search).has("verbose") ? 1 : 0; });

// Says on the page why the game cannot start, and in the log.
int cannotStart(quartet::engine::Log& log, const std::string& why) {
    log.error(why);
    pageFail(why.c_str());
    return 1;
}

// Warnings and errors go to the browser's console as warnings, and a finished run's report as a
// plain line; every line when the page's address asks (?verbose).
void routeLog(quartet::engine::Log& log) {
    using quartet::engine::LogLevel;
    log.setSink([](LogLevel level, std::string_view text) {
        (level == LogLevel::Report ? std::cout : std::cerr) << "quartet: " << quartet::engine::Log::labelled(level, text) << '\n';
    });
    log.setSinkLevel(pageAsksVerbose() ? LogLevel::Info : LogLevel::Warning);
}

// A phone's browser plays with touches and shows no lane keys; a computer's plays with the mouse and keys.
quartet::engine::Platform platformOfPage() {
    return pageIsPhone() ? quartet::engine::Platform::Android : quartet::engine::Platform::Desktop;
}

quartet::engine::Result<std::unique_ptr<quartet::sdl::AudioOutput>> openSoundCard(quartet::engine::Engine& engine) {
    auto device = quartet::sdl::AudioDevice::open(engine.audio(),
                                                  {.bufferFrames = AUDIO_BLOCK_FRAMES, .fallbackBufferFrames = 2 * AUDIO_BLOCK_FRAMES});
    if (!device) return device.error();
    return std::unique_ptr<quartet::sdl::AudioOutput>(std::move(device.value()));
}

}  // namespace

int main() {
    quartet::engine::Engine engine;
    routeLog(engine.log());
    quartet::app::Options options;
    options.content = CONTENT_FOLDER;
    const std::filesystem::path folder = quartet::web::BrowserStorage::FOLDER;
    const auto configuration = quartet::app::prepare(engine, options, folder);
    if (!configuration) return cannotStart(engine.log(), "its shipped settings cannot be read");
    if (!quartet::app::registerGame(engine, options, *configuration, folder)) return cannotStart(engine.log(), "its songs cannot be read");
    quartet::web::BrowserStorage::follow(engine.settings());
    engine.random().setSeed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto window = quartet::sdl::Window::open(engine.screen(), {.vsync = false});
    if (!window) return cannotStart(engine.log(), "it cannot draw in this page (" + window.error().message + ")");
    engine.application().setPlatform(platformOfPage());
    engine.setSystemFunctions(std::make_unique<quartet::web::BrowserSystemFunctions>());
    engine.setHaptics(std::make_unique<quartet::web::BrowserHaptics>());
    quartet::sdl::AudioConnection audio(engine.audio(), engine.log(), engine.notices(), [&engine] { return openSoundCard(engine); });
    audio.connect();
    quartet::sdl::Renderer renderer(engine, **window);
    quartet::app::followTheme(renderer);
    quartet::sdl::InputMapper input(engine, **window, quartet::app::boardLanes(), quartet::PlayerSettings::laneKeys());
    engine.scenes().loadScene(quartet::MenuScene::NAME);
    engine.settle();
    quartet::web::startAutoplayIfAsked(engine);
    quartet::web::answerTouchPoints(**window);
    // Never returns: the browser runs the frames, and everything above stays in place for them.
    quartet::web::BrowserLoop loop(engine, **window, renderer, input, &audio);
    loop.run();
    return 0;
}
