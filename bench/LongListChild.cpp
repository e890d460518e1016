#include "bench/LongListChild.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "backends/headless/HeadlessDriver.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "engine/core/Engine.h"
#include "engine/storage/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/menu/GFWDataManager.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/Loading.h"
#include "game/scenes/BoardScene.h"
#include "game/scenes/MenuScene.h"

namespace quartet {

namespace {

constexpr int SONGS = 10000;
constexpr auto PATIENCE = std::chrono::minutes(15);
constexpr auto PAGING_TIME = std::chrono::seconds(60);

MenuScene::Settings onlineMenu(engine::Engine& engine, const std::string& url, const std::string& secret,
                               const std::filesystem::path& folder) {
    MenuScene::Settings settings;
    settings.persistent.apiData = std::make_shared<APIData>();
    settings.persistent.production = false;
    settings.persistent.databaseUrl = url;
    settings.persistent.databaseSecret = secret;
    settings.catalogue = engine.resources().text("catalogue").value();
    settings.keptCatalogue.folder = folder / "catalogue";
    settings.mediaCache.folder = folder / "cache";
    return settings;
}

// Every song is listed and the overlay is down.
bool listed() {
    const GFWUIManager* ui = GFWUIManager::instance;
    if (!ui || !ui->listingContentTrans || !ui->HomePanel || !ui->HomePanel->activeInHierarchy()) return false;
    const auto* rows = ui->listingContentTrans->getComponent<engine::VerticalLayoutGroup>();
    const bool overlay = Loading::instance && Loading::instance->loadingPanel && Loading::instance->loadingPanel->activeInHierarchy();
    return rows && rows->dataCount() == SONGS && !overlay;
}

// Listed, and every icon's download has ended.
bool iconsIn() { return listed() && GFWDataManager::instance && GFWDataManager::instance->IconsWaiting() == 0; }

engine::ScrollRect& songList() {
    return *GFWUIManager::instance->listingContentTrans->transform().parent()->gameObject().getComponent<engine::ScrollRect>();
}

// One frame as the desktop's loop runs it: drawn, shown, and the next not begun before this one
// is on the surface, as a display's vertical sync paces the desktop. An offscreen window has no
// display to wait for: drawn flat out, the software driver queued frames faster than it drew them
// and held every queued frame's drawing and textures, over a gigabyte that a window's vertical
// sync never lets pile up.
void showFrame(engine::Engine& engine, sdl::Renderer& renderer) {
    engine.runFrame(1.0 / 60);
    renderer.present();
    renderer.finish();
}

// Frames shown a millisecond apart for the network's thread, until the condition holds or time runs out.
bool showFramesUntil(engine::Engine& engine, sdl::Renderer& renderer, bool (*condition)()) {
    const auto until = std::chrono::steady_clock::now() + PATIENCE;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        showFrame(engine, renderer);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Page by page from the top of the list to its end, each page drawn, within the paging time.
void pageThrough(engine::Engine& engine, sdl::Renderer& renderer) {
    engine::ScrollRect& list = songList();
    const auto* viewport = list.getComponent<engine::RectTransform>();
    const float page = 2 * viewport->rect().extents.y;
    const auto until = std::chrono::steady_clock::now() + PAGING_TIME;
    for (float offset = 0; offset <= list.scrollRange() && std::chrono::steady_clock::now() < until; offset += page) {
        list.setNormalizedPosition(offset / list.scrollRange());
        showFrame(engine, renderer);
    }
}

}  // namespace

int LongListChild::run(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: " << argv[0] << ' ' << FLAG << " DATABASE-URL SECRET CACHE-FOLDER\n";
        return 2;
    }
    engine::Engine engine;
    engine.log().setSink({});
    engine.setResources(engine::Resources(QUARTET_CONTENT_DIR));
    auto window = sdl::Window::open(engine.screen(), {.width = 1080, .height = 1920, .vsync = false, .offscreen = true});
    if (!window) {
        std::cerr << "no offscreen window: " << window.error().message << '\n';
        return 1;
    }
    MenuScene::registerIn(engine.scenes(), onlineMenu(engine, argv[2], argv[3], argv[4]));
    BoardScene::registerIn(engine.scenes());
    sdl::Renderer renderer(engine, **window);
    headless::HeadlessDriver driver(engine);
    driver.loadScene(MenuScene::NAME);
    if (!showFramesUntil(engine, renderer, iconsIn)) {
        std::cerr << "the list of " << SONGS << " songs and their icons never came\n";
        return 1;
    }
    pageThrough(engine, renderer);
    return 0;
}

}  // namespace quartet
