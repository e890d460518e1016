/*
 * Checks how loadConfiguration builds a Configuration from the shipped defaults, the user's JSON
 * file or one given by the caller, and the environment variables that may hold secrets. A test
 * writes a file into a scratch folder reached through XDG_CONFIG_HOME, loads, and then compares
 * the settings as well as the captured log lines. A file or value that is refused costs a warning
 * and leaves a default in place, while a given file that is missing makes the load itself fail.
 * The log handed to the load also learns the accepted secrets, so what is written to it afterwards
 * comes out redacted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/Log.h"
#include "engine/json/JsonWriter.h"
#include "game/integration/Configuration.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

using namespace quartet;
namespace fs = std::filesystem;
using quartet::testing::ScopedEnv;

namespace {

const fs::path SHIPPED_DEFAULTS = fs::path(QUARTET_CONTENT_DIR) / DEFAULTS_FILE_NAME;

// Members are built in the order they are declared: scratch has to come before folder, and folder
// before userFile and xdg, which take their paths from it. Destruction runs the other way round,
// so the environment overrides end before the scratch folder goes.
struct ConfigurationTest : ::testing::Test {
    const quartet::testing::ScratchFolder scratch{"config"};
    const fs::path folder = scratch.path();
    fs::path userFile = folder / "quartet" / "quartet.json";
    ScopedEnv xdg{"XDG_CONFIG_HOME", folder.c_str()};
    // These three overrides keep keys set in the shell that runs the tests out of the results,
    // since a value from the environment goes over the one in the file.
    ScopedEnv singularKey{"QUARTET_SINGULAR_API_KEY", nullptr};
    ScopedEnv singularSecret{"QUARTET_SINGULAR_SECRET_KEY", nullptr};
    ScopedEnv adjustToken{"QUARTET_ADJUST_APP_TOKEN", nullptr};
    engine::Log log;

    void SetUp() override {
        log.setSink({});
        log.startCapture();
        // An ofstream creates a file but not its parent folders. Without this step writeUserFile
        // would write nothing and give no sign of it.
        fs::create_directories(userFile.parent_path());
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next load. Opening it truncates the file, which means a second call replaces the earlier
    // text instead of adding to it.
    void writeUserFile(const std::string& text) { std::ofstream(userFile) << text; }
    // Passing nullopt as the given file makes loadConfiguration look for the user's file itself. A
    // failed load is recorded as a test failure and answered with a default-built Configuration,
    // so the caller goes on without reading a value that is not there.
    Configuration load() {
        engine::Result<Configuration> read = loadConfiguration(SHIPPED_DEFAULTS, std::nullopt, log);
        EXPECT_TRUE(read);
        return read ? *read : Configuration{};
    }
};

}  // namespace

// SetUp makes the folder but no quartet.json, so this is also the check that a missing user file
// is no problem and writes no warning.
TEST_F(ConfigurationTest, WithoutAUserFileTheShippedDefaultsAreUsed) {
    const Configuration c = load();
    EXPECT_TRUE(c.apiData.isAdEnabled);
    EXPECT_EQ(c.apiData.interstitialAndroidAdID, "local-interstitial");
    EXPECT_EQ(c.apiData.SingularTriggerLevelReached, (std::vector<int>{1, 5, 10}));
    // The two lists are paired by index, so the shipped file has to keep them equally long.
    EXPECT_EQ(c.apiData.AdCount.size(), c.apiData.AdCountEventName.size());
    EXPECT_EQ(c.adMob.testDeviceId.size(), 32u);
    EXPECT_EQ(c.integration.adjustStartEventToken.size(), 6u);
    EXPECT_FLOAT_EQ(c.localAdService.fillRate, 0.9f);
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(log.captured().empty()) << log.captured().front();
    EXPECT_EQ(userConfigurationFile(), userFile);
}

TEST_F(ConfigurationTest, TheUserFileReplacesTheKeysItHoldsAndKeepsTheRest) {
    // The section holds a key named Extra as well. The empty log at the end of the test shows that
    // an unknown key draws no warning.
    writeUserFile(R"({"APIData": {"isAdEnabled": false, "SingularTime": 12, "SingularAdCount": 0, "AdCount": [7], "Extra": 1},
                      "localAdService": {"fillRate": 0.5, "failToShow": true},
                      "songDatabase": {"url": "https://songs.example"}})");
    // The user's file is already written here, so the defaults are read with XDG_CONFIG_HOME
    // turned to a folder that does not exist. The override ends with the lambda, before load()
    // needs the real folder again, and the separate log keeps this load out of the lines checked
    // below.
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
    // A list is replaced as a whole and not merged by index: [7] leaves one entry, while the
    // partner list AdCountEventName, which the file does not name, keeps its default entries.
    EXPECT_EQ(c.apiData.AdCount, (std::vector<int>{7}));
    EXPECT_EQ(c.apiData.AdCountEventName, defaults.apiData.AdCountEventName);
    EXPECT_EQ(c.apiData.AdjustAdCount, defaults.apiData.AdjustAdCount);
    EXPECT_FLOAT_EQ(c.localAdService.fillRate, 0.5f);
    EXPECT_TRUE(c.localAdService.failToShow);
    EXPECT_FLOAT_EQ(c.localAdService.loadDelaySeconds, defaults.localAdService.loadDelaySeconds);
    EXPECT_EQ(c.adMob.requestKeyword, defaults.adMob.requestKeyword);
    EXPECT_TRUE(log.captured().empty());
}

// The cases cover a wrong type under a key, a wrong type inside a list, a text cut short, a wrong
// root and an empty file. The load succeeds in each of them, with exactly one warning. For the
// list [1, "two"] AdCount goes back to the default list and does not keep the 1 that was read
// before the bad entry.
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
    // Loaded before the loop writes its first file, so these are the shipped values alone.
    const Configuration defaults = load();
    for (const Case& c : cases) {
        // A new capture drops the lines of the case before, which the count of exactly one below
        // depends on.
        log.startCapture();
        writeUserFile(c.text);
        const Configuration read = load();
        // This has to be an ASSERT, because the next line reads the first entry.
        ASSERT_EQ(log.captured().size(), 1u) << c.text;
        EXPECT_EQ(log.captured()[0], "Configuration: " + userFile.string() + ": " + c.problem + "; the defaults are used");
        EXPECT_EQ(read.apiData.SingularTime, defaults.apiData.SingularTime);
        EXPECT_EQ(read.apiData.AdCount, defaults.apiData.AdCount);
        EXPECT_EQ(read.apiData.isAdEnabled, defaults.apiData.isAdEnabled);
    }
}

// Range checks work on single values: fillRate 1.5 goes back to 0.9, while showSeconds 3 from the
// same section is taken. The device id is refused for its form, not for a range.
TEST_F(ConfigurationTest, AValueOutsideItsRangeIsReportedAndTheDefaultKept) {
    writeUserFile(R"({"localAdService": {"fillRate": 1.5, "showSeconds": 3}, "GoogleAdMobController": {"testDeviceId": "XYZ"}})");
    const Configuration c = load();
    EXPECT_FLOAT_EQ(c.localAdService.fillRate, 0.9f);
    EXPECT_FLOAT_EQ(c.localAdService.showSeconds, 3);
    EXPECT_EQ(c.adMob.testDeviceId.size(), 32u);
    EXPECT_TRUE(log.contains("Configuration: " + userFile.string() + ": localAdService.fillRate: 1.5 is outside 0 to 1; 0.9 is used instead"));
    EXPECT_TRUE(log.contains("GoogleAdMobController.testDeviceId: \"XYZ\" is not 32 hexadecimal digits"));
}

// The caps are held twice, in the shipped JSON and in the initial values of FileLimits, and the
// first half of the test fails when the two drift apart.
TEST_F(ConfigurationTest, FileCapsAreSettingsAboveZeroAndTheShippedOnesAreTheBuiltInOnes) {
    const Configuration shipped = load();
    const FileLimits builtIn;
    EXPECT_EQ(shipped.fileLimits.chartBytes, builtIn.chartBytes);
    EXPECT_EQ(shipped.fileLimits.catalogueBytes, builtIn.catalogueBytes);
    EXPECT_EQ(shipped.fileLimits.pictureBytes, builtIn.pictureBytes);
    EXPECT_EQ(shipped.fileLimits.audioBytes, builtIn.audioBytes);
    // One valid cap stands beside two refused ones. Zero is refused just like a negative number,
    // so it cannot be used to mean "no limit".
    writeUserFile(R"({"fileLimits": {"chartBytes": 4096, "audioBytes": 0, "pictureBytes": -1}})");
    const Configuration c = load();
    EXPECT_EQ(c.fileLimits.chartBytes, 4096);
    EXPECT_EQ(c.fileLimits.audioBytes, builtIn.audioBytes);
    EXPECT_EQ(c.fileLimits.pictureBytes, builtIn.pictureBytes);
    // The messages spell out the built-in caps, 64 * 1024 * 1024 = 67108864 and 8 * 1024 * 1024 =
    // 8388608, and have to be changed together with them.
    EXPECT_TRUE(log.contains(userFile.string() + ": fileLimits.audioBytes: 0 is not above 0; 67108864 is used instead"));
    EXPECT_TRUE(log.contains(userFile.string() + ": fileLimits.pictureBytes: -1 is not above 0; 8388608 is used instead"));
}

// A relative name is resolved against the folder that holds quartet.json, not the working
// directory, and an absolute path is passed on unchanged. A name that leads to no readable file
// gives an empty setting and one warning, and the load still succeeds.
TEST_F(ConfigurationTest, ATrustedAuthorityFileIsTakenFromTheConfigurationFolderAndMustBeReadable) {
    std::ofstream(userFile.parent_path() / "own-ca.pem") << "-----BEGIN CERTIFICATE-----\n";
    struct Case {
        std::string file;      // as the user's file names it; empty: not named
        std::string expected;  // what the client is given
        bool reported;
    };
    const Case cases[] = {
        {"", "", false},
        {"own-ca.pem", (userFile.parent_path() / "own-ca.pem").string(), false},
        {(userFile.parent_path() / "own-ca.pem").string(), (userFile.parent_path() / "own-ca.pem").string(), false},
        {"missing-ca.pem", "", true},
        {folder.string(), "", true},  // a folder is not a file of authorities
    };
    EXPECT_EQ(load().network.trustedAuthorityFile, "") << "the shipped defaults trust no extra authority";
    for (const Case& c : cases) {
        log.startCapture();
        // For an empty name the file becomes {}, so the key is absent altogether and not present
        // with an empty text.
        writeUserFile(c.file.empty() ? "{}" : R"({"network": {"trustedAuthorityFile": ")" + c.file + R"("}})");
        EXPECT_EQ(load().network.trustedAuthorityFile, c.expected) << c.file;
        ASSERT_EQ(log.captured().size(), c.reported ? 1u : 0u) << c.file;
        if (c.reported) {
            EXPECT_NE(log.captured()[0].find(userFile.string() + ": network.trustedAuthorityFile: "), std::string::npos)
                << log.captured()[0];
        }
    }
}

// The user's file may be missing without a word, but a path given by the caller is a demand: when
// it does not exist, the result is an error and there is no fallback to the user's file, although
// one is there.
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

// The two Singular keys come from the environment, and AdjustId, whose variable the fixture keeps
// out, comes from the file. Redaction works because load() got the same log: the secrets are known
// to it only after the load, so the write has to come later.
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

TEST_F(ConfigurationTest, TheRemoteSettingsSectionNamesTheSettingsAddressAndTheTestMode) {
    const Configuration shipped = load();
    EXPECT_EQ(shipped.remoteSettings.url, "") << "the shipped game fetches nothing until an address is configured";
    EXPECT_FALSE(shipped.remoteSettings.testMode);

    writeUserFile(R"({"remoteSettings": {"url": "http://127.0.0.1:8080/settings/ServerData.json", "testMode": true}})");
    const Configuration set = load();
    EXPECT_EQ(set.remoteSettings.url, "http://127.0.0.1:8080/settings/ServerData.json");
    EXPECT_TRUE(set.remoteSettings.testMode);
    // The capture has run since SetUp, so this covers both loads above: neither the shipped
    // settings nor a valid address may warn.
    EXPECT_TRUE(log.captured().empty());

    writeUserFile(R"({"remoteSettings": {"url": "ftp://example.org/ServerData.json"}})");
    const Configuration refused = load();
    EXPECT_EQ(refused.remoteSettings.url, "");
    EXPECT_TRUE(log.contains("Configuration: " + userFile.string() +
                             ": remoteSettings.url: \"ftp://example.org/ServerData.json\" is not an http or https address; \"\" is used instead"));
}

TEST_F(ConfigurationTest, EveryNumericSettingOfTheLocalAdServiceHasARange) {
    struct Case {
        const char* key;
        const char* value;
        const char* rule;
    };
    // Some values lie far outside their range, such as 1e30, and others just beyond it, such as
    // 121 against an upper bound of 120.
    const std::vector<Case> cases = {
        {"showSeconds", "1e30", "is outside 0 to 120"},
        {"showSeconds", "-1", "is outside 0 to 120"},
        {"loadDelaySeconds", "121", "is outside 0 to 120"},
        {"closableAfterSeconds", "1e9", "is outside 0 to 120"},
        {"fillRate", "-0.5", "is outside 0 to 1"},
        {"paidValueMicros", "2000000000", "is outside 0 to 1000000000"},
        {"paidValueMicros", "-3", "is outside 0 to 1000000000"},
        {"rewardAmount", "1e6", "is outside 0 to 1000"},
    };
    const Configuration defaults = load();
    for (const Case& c : cases) {
        log.startCapture();
        // Doubled braces are literal ones in fmt. With fillRate and -0.5 the text becomes
        // {"localAdService": {"fillRate": -0.5}}, the number pasted in exactly as the table spells
        // it.
        writeUserFile(fmt::format(R"({{"localAdService": {{"{}": {}}}}})", c.key, c.value));
        const Configuration read = load();
        // Comparing the whole section as JSON text also shows that a refused value leaves the
        // other fields of the section untouched.
        EXPECT_EQ(engine::writeJson(read.localAdService), engine::writeJson(defaults.localAdService))
            << c.key << " " << c.value << ": the shipped value is kept";
        const std::string said = fmt::format("localAdService.{}: ", c.key);
        EXPECT_TRUE(log.contains(said) && log.contains(c.rule) && log.contains("is used instead"))
            << c.key << " " << c.value << ": " << fmt::format("{}", fmt::join(log.captured(), " | "));
    }
}

// The length rule applies to both sources, and a refused secret counts as not given. The
// one-letter variable therefore does not push aside file-token, and 1234567, with seven
// characters, is just one short. The warnings name the place of the secret but not its text.
TEST_F(ConfigurationTest, ASecretShorterThanEightCharactersIsRefusedWithoutBeingShown) {
    writeUserFile(R"({"APIData": {"SingularAPIKey": "k3y", "AdjustId": "file-token"}})");
    ScopedEnv token{"QUARTET_ADJUST_APP_TOKEN", "a"};
    ScopedEnv secret{"QUARTET_SINGULAR_SECRET_KEY", "1234567"};
    const Configuration c = load();
    EXPECT_EQ(c.apiData.SingularAPIKey, "") << "the shipped value stays";
    EXPECT_EQ(c.apiData.AdjustId, "file-token") << "the file's value stays";
    EXPECT_EQ(c.apiData.SingularSecretKey, "");
    EXPECT_TRUE(log.contains(userFile.string() + ": APIData.SingularAPIKey: a secret must be at least 8 characters long"));
    EXPECT_TRUE(log.contains("the environment variable QUARTET_ADJUST_APP_TOKEN: a secret must be at least 8 characters long"));
    EXPECT_TRUE(log.contains("the environment variable QUARTET_SINGULAR_SECRET_KEY: a secret must be at least 8 characters long"));
    EXPECT_FALSE(log.contains("k3y"));
    EXPECT_FALSE(log.contains("1234567"));
    // Had the refused "a" been taken up for redaction, each letter a in this line would have been
    // replaced.
    log.write("a banana and file-token");
    EXPECT_EQ(log.captured().back(), "a banana and [redacted]") << "the refused secrets redact nothing";
}

namespace {

// Keeps a database secret from the surrounding shell out of these tests, as the base fixture does
// for the other keys.
struct SongDatabaseConfiguration : ConfigurationTest {
    ScopedEnv databaseSecret{"QUARTET_DATABASE_SECRET", nullptr};
};

}  // namespace

// The secret travels in the address's query: plain http would show it to the network.
TEST_F(SongDatabaseConfiguration, AnAddressOverPlainHttpIsRefusedButOnALoopbackHost) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {{"https://songs.example", true},  {"http://127.0.0.1:8080", true},   {"http://localhost/db", true},
                          {"http://[::1]:9000", true},      {"http://songs.example", false},   {"http://127.0.0.1.example", false},
                          {"ftp://songs.example", false},   {"songs.example", false},          {"http://10.0.0.1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        writeUserFile(std::string(R"({"songDatabase": {"url": ")") + c.url + R"("}})");
        const Configuration read = load();
        EXPECT_EQ(read.songDatabase.url, c.accepted ? c.url : "");
        EXPECT_EQ(log.contains("songDatabase.url"), !c.accepted);
    }
}

// Three loads follow one another: secret from the file, then from the environment, then with the
// file deleted. The log redacts both secrets afterwards, so a later load does not make it forget
// an earlier one.
TEST_F(SongDatabaseConfiguration, TheSecretComesFromItsFileOrTheEnvironmentAndNeverReachesTheLog) {
    const fs::path secretFile = folder / "secret";
    std::ofstream(secretFile) << "fileSecret0123456789\n";
    writeUserFile(R"({"songDatabase": {"url": "https://songs.example", "secretFile": ")" + secretFile.string() + R"("}})");
    EXPECT_EQ(load().songDatabase.secret, "fileSecret0123456789") << "the line end is not part of the secret";
    {
        // The block ends this override before the last part, where a secret from the environment
        // would hide the effect of the deleted file.
        ScopedEnv environment{"QUARTET_DATABASE_SECRET", "environmentSecret42"};
        EXPECT_EQ(load().songDatabase.secret, "environmentSecret42") << "the environment goes over the file";
    }
    log.write("asked with fileSecret0123456789 and environmentSecret42");
    EXPECT_EQ(log.captured().back(), "asked with [redacted] and [redacted]");

    fs::remove(secretFile);
    EXPECT_EQ(load().songDatabase.secret, "");
    EXPECT_TRUE(log.contains("songDatabase.secretFile"));
    EXPECT_TRUE(log.contains(secretFile.string())) << "the warning names the file";
}

// The comparison is case-sensitive: "ja" has index 2, but "EN" has none and gives nullopt. A
// language that is not known keeps the default and is reported.
TEST_F(SongDatabaseConfiguration, TheLanguageIsOneOfTheThreeAndAnotherKeepsTheDefault) {
    writeUserFile(R"({"language": "ko"})");
    EXPECT_EQ(languageIndex(load().language), 1);
    writeUserFile(R"({"language": "fr"})");
    EXPECT_EQ(load().language, "en");
    EXPECT_TRUE(log.contains("language: \"fr\" is not one of"));
    EXPECT_EQ(languageIndex("ja"), 2);
    EXPECT_EQ(languageIndex("EN"), std::nullopt);
}
