#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/integration/Configuration.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

using namespace quartet;
namespace fs = std::filesystem;
using quartet::testing::ScopedEnv;

namespace {

const fs::path SHIPPED_DEFAULTS = fs::path(QUARTET_CONTENT_DIR) / DEFAULTS_FILE_NAME;

struct ConfigurationTest : ::testing::Test {
    const quartet::testing::ScratchFolder scratch{"config"};
    const fs::path folder = scratch.path();
    fs::path userFile = folder / "quartet" / "quartet.json";
    ScopedEnv xdg{"XDG_CONFIG_HOME", folder.c_str()};
    ScopedEnv singularKey{"QUARTET_SINGULAR_API_KEY", nullptr};
    ScopedEnv singularSecret{"QUARTET_SINGULAR_SECRET_KEY", nullptr};
    ScopedEnv adjustToken{"QUARTET_ADJUST_APP_TOKEN", nullptr};
    engine::Log log;

    void SetUp() override {
        log.setSink({});
        log.startCapture();
        fs::create_directories(userFile.parent_path());
    }
    void writeUserFile(const std::string& text) { std::ofstream(userFile) << text; }
    Configuration load() {
        engine::Result<Configuration> read = loadConfiguration(SHIPPED_DEFAULTS, std::nullopt, log);
        EXPECT_TRUE(read);
        return read ? *read : Configuration{};
    }
};

}  // namespace

TEST_F(ConfigurationTest, WithoutAUserFileTheShippedDefaultsAreUsed) {
    const Configuration c = load();
    EXPECT_TRUE(c.apiData.isAdEnabled);
    EXPECT_EQ(c.apiData.interstitialAndroidAdID, "local-interstitial");
    EXPECT_EQ(c.apiData.SingularTriggerLevelReached, (std::vector<int>{1, 5, 10}));
    EXPECT_EQ(c.apiData.AdCount.size(), c.apiData.AdCountEventName.size());
    EXPECT_EQ(c.adMob.testDeviceId.size(), 32u);
    EXPECT_EQ(c.integration.adjustStartEventToken.size(), 6u);
    EXPECT_FLOAT_EQ(c.localAdService.fillRate, 0.9f);
    EXPECT_TRUE(log.captured().empty()) << log.captured().front();
    EXPECT_EQ(userConfigurationFile(), userFile);
}

TEST_F(ConfigurationTest, TheUserFileReplacesTheKeysItHoldsAndKeepsTheRest) {
    writeUserFile(R"({"APIData": {"isAdEnabled": false, "SingularTime": 12, "SingularAdCount": 0, "AdCount": [7], "Extra": 1},
                      "localAdService": {"fillRate": 0.5, "failToShow": true},
                      "songDatabase": {"url": "later"}})");
    const Configuration defaults = [] {
        engine::Log quiet;
        quiet.setSink({});
        ScopedEnv none{"XDG_CONFIG_HOME", "/nonexistent-quartet-config"};
        return *loadConfiguration(SHIPPED_DEFAULTS, std::nullopt, quiet);
    }();
    const Configuration c = load();
    EXPECT_FALSE(c.apiData.isAdEnabled) << "an explicit false replaces the default true";
    EXPECT_EQ(c.apiData.SingularTime, 12);
    EXPECT_EQ(c.apiData.SingularAdCount, 0) << "an explicit zero replaces the default";
    EXPECT_EQ(c.apiData.AdCount, (std::vector<int>{7}));
    EXPECT_EQ(c.apiData.AdCountEventName, defaults.apiData.AdCountEventName);
    EXPECT_EQ(c.apiData.AdjustAdCount, defaults.apiData.AdjustAdCount);
    EXPECT_FLOAT_EQ(c.localAdService.fillRate, 0.5f);
    EXPECT_TRUE(c.localAdService.failToShow);
    EXPECT_FLOAT_EQ(c.localAdService.loadDelaySeconds, defaults.localAdService.loadDelaySeconds);
    EXPECT_EQ(c.adMob.requestKeyword, defaults.adMob.requestKeyword);
    EXPECT_TRUE(log.captured().empty());
}

TEST_F(ConfigurationTest, AFileThatCannotBeReadIsReportedWithItsPathAndKeyPathAndTheDefaultsAreUsed) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"APIData": {"SingularTime": "thirty"}})", "APIData.SingularTime: expected an integer, found a string"},
        {R"({"APIData": {"AdCount": [1, "two"]}})", "APIData.AdCount[1]: expected an integer, found a string"},
        {R"({"APIData": {"isAdEnabled": false)", "the text ends before the JSON is complete"},
        {R"([1, 2])", "the root: expected an object, found an array"},
        {"", "not JSON: the text is empty"},
    };
    const Configuration defaults = load();
    for (const Case& c : cases) {
        log.startCapture();
        writeUserFile(c.text);
        const Configuration read = load();
        ASSERT_EQ(log.captured().size(), 1u) << c.text;
        EXPECT_EQ(log.captured()[0], "Configuration: " + userFile.string() + ": " + c.problem + "; the defaults are used");
        EXPECT_EQ(read.apiData.SingularTime, defaults.apiData.SingularTime);
        EXPECT_EQ(read.apiData.AdCount, defaults.apiData.AdCount);
        EXPECT_EQ(read.apiData.isAdEnabled, defaults.apiData.isAdEnabled);
    }
}

TEST_F(ConfigurationTest, AValueOutsideItsRangeIsReportedAndTheDefaultKept) {
    writeUserFile(R"({"localAdService": {"fillRate": 1.5, "showSeconds": 3}, "GoogleAdMobController": {"testDeviceId": "XYZ"}})");
    const Configuration c = load();
    EXPECT_FLOAT_EQ(c.localAdService.fillRate, 0.9f);
    EXPECT_FLOAT_EQ(c.localAdService.showSeconds, 3);
    EXPECT_EQ(c.adMob.testDeviceId.size(), 32u);
    EXPECT_TRUE(log.contains("Configuration: " + userFile.string() + ": localAdService.fillRate: 1.5 is outside 0 to 1; 0.9 is used instead"));
    EXPECT_TRUE(log.contains("GoogleAdMobController.testDeviceId: \"XYZ\" is not 32 hexadecimal digits"));
}

TEST_F(ConfigurationTest, FileCapsAreSettingsAboveZeroAndTheShippedOnesAreTheBuiltInOnes) {
    const Configuration shipped = load();
    const FileLimits builtIn;
    EXPECT_EQ(shipped.fileLimits.chartBytes, builtIn.chartBytes);
    EXPECT_EQ(shipped.fileLimits.catalogueBytes, builtIn.catalogueBytes);
    EXPECT_EQ(shipped.fileLimits.pictureBytes, builtIn.pictureBytes);
    EXPECT_EQ(shipped.fileLimits.audioBytes, builtIn.audioBytes);
    writeUserFile(R"({"fileLimits": {"chartBytes": 4096, "audioBytes": 0, "pictureBytes": -1}})");
    const Configuration c = load();
    EXPECT_EQ(c.fileLimits.chartBytes, 4096);
    EXPECT_EQ(c.fileLimits.audioBytes, builtIn.audioBytes);
    EXPECT_EQ(c.fileLimits.pictureBytes, builtIn.pictureBytes);
    EXPECT_TRUE(log.contains(userFile.string() + ": fileLimits.audioBytes: 0 is not above 0; 67108864 is used instead"));
    EXPECT_TRUE(log.contains(userFile.string() + ": fileLimits.pictureBytes: -1 is not above 0; 8388608 is used instead"));
}

TEST_F(ConfigurationTest, AFileNamedOnTheCommandLineMustExist) {
    writeUserFile(R"({"APIData": {"SingularTime": 5}})");
    const fs::path given = folder / "given.json";
    engine::Result<Configuration> missing = loadConfiguration(SHIPPED_DEFAULTS, given, log);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "--config: " + given.string() + ": no such file");
    std::ofstream(given) << R"({"APIData": {"SingularTime": 9}})";
    engine::Result<Configuration> read = loadConfiguration(SHIPPED_DEFAULTS, given, log);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->apiData.SingularTime, 9) << "the given file is read instead of the user's";
}

TEST_F(ConfigurationTest, SecretsMayComeFromTheEnvironmentAndNeverReachTheLog) {
    writeUserFile(R"({"APIData": {"SingularAPIKey": "file-key", "AdjustId": "file-token"}})");
    ScopedEnv key{"QUARTET_SINGULAR_API_KEY", "env-singular-key"};
    ScopedEnv secret{"QUARTET_SINGULAR_SECRET_KEY", "env-singular-secret"};
    const Configuration c = load();
    EXPECT_EQ(c.apiData.SingularAPIKey, "env-singular-key");
    EXPECT_EQ(c.apiData.SingularSecretKey, "env-singular-secret");
    EXPECT_EQ(c.apiData.AdjustId, "file-token");
    log.write("start with env-singular-key, env-singular-secret and file-token");
    EXPECT_EQ(log.captured().back(), "start with [redacted], [redacted] and [redacted]");
}
