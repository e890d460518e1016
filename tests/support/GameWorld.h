#pragma once
// The whole game in a fresh engine: the menu scene over a settings file and a catalogue, the board
// loaded from it, a local ad service of known behaviour, driven headless with touches only. A new
// launch over the same folder is a restart of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/AutoPlayer.h"
#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/services/LocalAdService.h"
#include "engine/storage/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/board/Home.h"
#include "game/menu/GFWContentData.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/Jsondata.h"
#include "game/scenes/BoardScene.h"
#include "game/scenes/MenuRowLayout.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/UnlockPanelLayout.h"
#include "support/ScratchFolder.h"

namespace quartet::testing {

/// One tile entry of a test chart.
struct ChartEntry {
    float time;
    int column;
    int tileCount;
};

/// A chart text: short tiles every `gap` units from 10 on, unless entries are given.
inline std::string testChart(const std::string& name, int gemsToEarn, int gemsToUnlock, const std::string& difficulty, int tiles,
                             float gap = 5, std::vector<ChartEntry> entries = {}) {
    if (entries.empty())
        for (int i = 0; i < tiles; ++i) entries.push_back({10 + gap * static_cast<float>(i), (i % 3) + 1, 1});
    std::string text = R"({"header":{"difficultyLevel":")" + difficulty + R"(","gemsToEarn":)" + std::to_string(gemsToEarn) +
                       R"(,"gemsToUnlock":)" + std::to_string(gemsToUnlock) + R"(},"songName":")" + name + R"(","speed":6,"tileData":[)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) text += ",";
        text += R"({"time":)" + std::to_string(entries[i].time) + R"(,"column":)" + std::to_string(entries[i].column) + R"(,"tileCount":)" +
                std::to_string(entries[i].tileCount) + "}";
    }
    return text + R"(],"colorChange":[]})";
}

/// A catalogue record.
inline GameData song(const std::string& uid, const std::string& name, std::string chart) {
    GameData d;
    d.UID = uid;
    d.SongName = name;
    d.ArtistName = "Artist of " + name;
    d.EditData.Json = std::move(chart);
    return d;
}

/// One run of the program.
class GameLaunch {
public:
    /// How a test changes the menu's settings before the menu is built (an online launch, for one).
    using Configure = std::function<void(MenuScene::Settings&)>;

    GameLaunch(const std::filesystem::path& folder, const engine::LocalAdSettings& ads, const std::string& catalogue,
               engine::Platform platform, const Configure& configure = {}) {
        engine.log().setSink({});
        engine.log().startCapture();
        engine.setSettings(std::make_unique<engine::SettingsStore>(engine::SettingsStore::open(folder / "settings.db", engine.log())));
        engine.services().setAds(std::make_unique<engine::LocalAdService>(engine.scheduler(), ads));
        engine.setResources(engine::Resources(QUARTET_CONTENT_DIR));
        engine.application().setPlatform(platform);
        engine.random().setSeed(1);
        MenuScene::Settings settings;
        auto api = std::make_shared<APIData>();
        api->isAdEnabled = true;
        api->interstitialAndroidAdID = "interstitial-unit";
        api->rewardedAndroidAdID = "rewarded-unit";
        settings.persistent = PersistentObjects::Settings{api, GoogleAdMobSettings{}, IntegrationSettings{}, RemoteSettings{}};
        settings.catalogue = catalogue;
        settings.storeAddress = "https://store.example";
        if (configure) configure(settings);
        MenuScene::registerIn(engine.scenes(), settings);
        BoardScene::registerIn(engine.scenes());
        driver.loadScene(MenuScene::NAME);
    }

    engine::Engine engine;
    headless::HeadlessDriver driver{engine};

    GFWUIManager& ui() const { return *GFWUIManager::instance; }
    bool runUntil(const std::function<bool()>& condition, double seconds) {
        return driver.runUntil(condition, static_cast<int>(seconds * 60) + 1);
    }
    /// The shown rows of the list, top to bottom (the list reuses its rows, so child order says nothing).
    std::vector<engine::GameObject*> rows() const {
        std::vector<engine::GameObject*> shown;
        for (engine::Transform* row : ui().listingContentTrans->transform().children())
            if (row->gameObject().activeSelf() && !row->gameObject().isDestroyed()) shown.push_back(&row->gameObject());
        const auto top = [](const engine::GameObject* row) { return row->getComponent<engine::RectTransform>()->screenRect().max().y; };
        std::sort(shown.begin(), shown.end(), [&](const engine::GameObject* a, const engine::GameObject* b) { return top(a) > top(b); });
        return shown;
    }
    /// The songs the list holds, in view or not.
    int listedSongs() const {
        const auto* list = ui().listingContentTrans->getComponent<engine::VerticalLayoutGroup>();
        return list ? list->dataCount() : 0;
    }
    /// Scrolls the list, as the wheel or a drag would, until the row of a listing index is in view; that row, or nullptr when the song is
    /// not listed.
    engine::GameObject* rowInView(int index) {
        const int position = ui().listPosition(index);
        auto* list = ui().listingContentTrans->transform().parent()->gameObject().getComponent<engine::ScrollRect>();
        const auto* rows = ui().listingContentTrans->getComponent<engine::VerticalLayoutGroup>();
        if (position < 0 || !list || !rows) return nullptr;
        const float top = rows->paddingTop + static_cast<float>(position) * (rows->rowHeight + rows->spacing);
        if (list->scrollRange() > 0) list->setNormalizedPosition(top / list->scrollRange());
        return row(index);
    }
    /// The shown row of a listing index.
    engine::GameObject* row(int index) const {
        for (engine::GameObject* r : rows())
            if (r->getComponent<GFWContentData>()->editorIndex == index) return r;
        return nullptr;
    }
    /// Taps the middle of an interface element (with the mouse's finger) and runs the two frames of the tap.
    void tap(engine::GameObject* element) {
        ASSERT_NE(element, nullptr);
        driver.tap(0, element->getComponent<engine::RectTransform>()->screenRect().center);
        driver.run(2);
    }
    /// Presses a row's gem price and, when the menu asks first, its Unlock.
    void buyWithGems(int index) {
        tap(engine::descendant(row(index), MenuRowLayout::GEM_UNLOCK.path));
        engine::GameObject* question = ui().unlockConfirmation ? ui().unlockConfirmation->panel.get() : nullptr;
        if (engine::shown(question)) tap(engine::descendant(question, UnlockPanelLayout::CONFIRM.path));
    }
    /// Waits out the splash.
    void waitForHome() {
        ASSERT_TRUE(runUntil([&] { return engine::shown(ui().HomePanel); }, 2));
    }
    /// Presses a row's play area and waits for the board.
    void play(int index) {
        tap(engine::descendant(row(index), MenuRowLayout::PLAY_AREA.path));
        ASSERT_TRUE(runUntil([] { return Home::instance != nullptr; }, 1)) << "the board loads";
    }
    /// Lifts a finger from the start tile and waits for the run to start.
    void startRun() {
        AutoPlayer player(driver, 0);
        ASSERT_TRUE(player.releaseStartTile());
        ASSERT_TRUE(runUntil([] { return Home::instance && Home::instance->started; }, 1));
    }
    int gems() { return engine.settings().getInt("Gems"); }
    bool logged(const std::string& text) { return engine.log().contains(text); }
};

struct GameWorld : ::testing::Test {
    const ScratchFolder scratch{"game"};
    const std::filesystem::path folder = scratch.path();
    engine::LocalAdSettings ads;
    engine::Platform platform = engine::Platform::Headless;
    std::string catalogue;
    GameLaunch::Configure configure;
    std::unique_ptr<GameLaunch> launch;

    GameWorld() {
        ads.loadDelaySeconds = 0.5f;
        ads.showSeconds = 2;
    }
    void TearDown() override { launch.reset(); }
    /// Ends the running launch, if any, and starts the program again over the same folder.
    GameLaunch& start() {
        launch.reset();
        launch = std::make_unique<GameLaunch>(folder, ads, catalogue, platform, configure);
        return *launch;
    }
};

}  // namespace quartet::testing
