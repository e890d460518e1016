#pragma once
// Launches of the game's persistent objects over one settings file, each a fresh engine with a
// local ad service of known behaviour, driven headless. The log keeps every line with the
// thread that wrote it, so tests can see what came from the ad service's own thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/ReportLog.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/integration/Integration.h"
#include "game/scenes/PersistentObjects.h"
#include "support/ScratchFolder.h"

namespace quartet::testing {

/// One run of the game: an engine over the settings file, the persistent objects built in "Menu".
class Launch {
    // First, so the log can still be written while the engine tears down.
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::thread::id>> lines_;

public:
    Launch(const std::filesystem::path& settingsFile, const engine::LocalAdSettings& adBehaviour,
           const PersistentObjects::Settings& settings, const std::function<void(engine::Engine&)>& beforeBuild) {
        engine.log().setSink([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(std::string(line), std::this_thread::get_id());
        });
        engine.setSettings(std::make_unique<engine::SettingsStore>(engine::SettingsStore::open(settingsFile, engine.log())));
        engine.services().setAds(std::make_unique<engine::LocalAdService>(engine.scheduler(), adBehaviour));
        if (beforeBuild) beforeBuild(engine);
        ads = dynamic_cast<engine::LocalAdService*>(&engine.services().ads());
        engine.scenes().registerScene("Menu", [settings](engine::Scene&) { PersistentObjects::build(settings); });
        driver.loadScene("Menu");
    }

    engine::Engine engine;
    headless::HeadlessDriver driver{engine};
    engine::LocalAdService* ads = nullptr;

    /// Every log line so far, in order.
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> found;
        for (const auto& [line, thread] : lines_) found.push_back(line);
        return found;
    }
    /// The thread that wrote the first line equal to the text, if any did.
    std::optional<std::thread::id> writerOf(const std::string& text) const {
        std::lock_guard lock(mutex_);
        for (const auto& [line, thread] : lines_)
            if (line == text) return thread;
        return std::nullopt;
    }
    /// Lines equal to the text.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& line : lines()) n += line == text;
        return n;
    }
    bool logged(const std::string& text) const { return count(text) > 0; }
    /// Position of the first line equal to the text, or -1.
    int indexOf(const std::string& text) const {
        const auto all = lines();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == text) return static_cast<int>(i);
        return -1;
    }
    /// The names of one service's events, in order.
    std::vector<std::string> events(std::string_view service) {
        std::vector<std::string> names;
        for (const auto& r : engine.services().reports().reportsOf(service))
            if (r.report == "event") names.push_back(r.name);
        return names;
    }
    bool runUntil(const std::function<bool()>& condition, double seconds = 10) {
        return driver.runUntil(condition, static_cast<int>(seconds * 60));
    }
};

struct AdsWorld : ::testing::Test {
    const ScratchFolder settingsScratch{"ads"};
    const std::filesystem::path folder = settingsScratch.path();
    APIData api;  // what each launch's shared asset starts from
    GoogleAdMobSettings adMob{"0123456789ABCDEF0123456789ABCDEF", "music", "banner-unit"};
    IntegrationSettings integration{"start1"};
    RemoteSettings remoteSettings;  // no address: nothing is fetched unless a test serves settings
    engine::LocalAdSettings adBehaviour;
    std::unique_ptr<Launch> launch;
    const std::thread::id mainThread = std::this_thread::get_id();

    AdsWorld() {
        api.isAdEnabled = true;
        api.interstitialAndroidAdID = "interstitial-unit";
        api.rewardedAndroidAdID = "rewarded-unit";
        api.appOpenAndroidAdID = "app-open-unit";
        api.AdjustId = "adjust-app-token";
        adBehaviour.loadDelaySeconds = 0.5f;
        adBehaviour.showSeconds = 2;
        adBehaviour.paidValueMicros = 1500000;
        adBehaviour.currencyCode = "USD";
        adBehaviour.adSourceName = "Test network";
    }
    void TearDown() override { launch.reset(); }

    /// Ends the running launch, if any, and starts the next over the same settings file.
    Launch& start(const std::function<void(engine::Engine&)>& beforeBuild = {}) {
        launch.reset();
        PersistentObjects::Settings settings{std::make_shared<APIData>(api), adMob, integration, remoteSettings};
        launch = std::make_unique<Launch>(folder / "settings.db", adBehaviour, settings, beforeBuild);
        return *launch;
    }
    GoogleAdMobController& controller() { return *GoogleAdMobController::AdmobManager; }
    engine::SettingsStore& settings() { return launch->engine.settings(); }
    /// Runs until both kinds have loaded.
    void runUntilLoaded() {
        ASSERT_TRUE(launch->runUntil([&] { return controller().canShowInterstitialad && controller().canShowRewardad; }));
    }
    /// Shows the loaded interstitial and runs until it has closed by itself; the callback counts.
    void showAndCloseInterstitial(int& callbacks) {
        controller().ShowInterstitialAd([&callbacks] { ++callbacks; });
        const int before = callbacks;
        ASSERT_TRUE(launch->runUntil([&] { return callbacks > before; }));
    }
};

}  // namespace quartet::testing
