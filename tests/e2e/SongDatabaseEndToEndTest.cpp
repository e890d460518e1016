/*
 * Runs the song database tool as a separate process and checks what it prints, what it writes and
 * how it exits. The fixture test follows the whole path: it builds the demo songs into a scratch
 * folder, serves them on a local port, then fetches and parses the catalogue through the engine's
 * HTTP client and decodes the icons and clips it names. Those requests are followed by running
 * frames until they finish. The remaining tests need no engine loop: they run check, build, secret
 * and serve through the shell and compare exit status and output text. Each test works in a
 * scratch folder of its own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "game/common/SongData.h"
#include "game/menu/LEServerData.h"
#include "support/ServeProcess.h"
#include "support/Shell.h"
#include "tests/tools/songdb/SongdbFolders.h"

using namespace quartet;
using namespace std::chrono_literals;

namespace {


// The test writes this to the server's secret file and also sends it as the auth parameter, so
// both sides must use the same constant. It has to keep to the 8 character minimum that the last
// test pins.
const std::string SECRET = "e2qAl3Vt8Oi9Ms7Vl8Si5Ek0Ct4Qb5Zy1Uh";
// The address the catalogue is built for; the test finds the same paths on the served port.
const std::string BASE_URL = "http://songs.example.test";
// This limits a single wait, not the whole test: the catalogue and the media batch each get their
// own 20 seconds.
constexpr auto PATIENCE = 20s;
// The total over the three language lists, so it must change along with the demo songs folder.
constexpr std::size_t DEMO_SONG_COUNT = 6;

// The media address the catalogue names, on the server the test started.
std::string served(const std::string& address, int port) {
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // A wrong address is recorded and the function goes on; one shorter than BASE_URL makes substr
    // throw.
    EXPECT_TRUE(address.starts_with(BASE_URL + "/media/")) << address;
    return "http://127.0.0.1:" + std::to_string(port) + address.substr(BASE_URL.size());
}

// Joins copies of the three lists in a fixed order. The caller's icon and clip vectors are filled
// in this order and share its indexes.
std::vector<GameData> everySong(const LEServerData& catalogue) {
    std::vector<GameData> songs = catalogue.EngGameData;
    songs.insert(songs.end(), catalogue.KorGameData.begin(), catalogue.KorGameData.end());
    songs.insert(songs.end(), catalogue.JapGameData.begin(), catalogue.JapGameData.end());
    return songs;
}

class SongDatabaseEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setSink({});
        // The scene is registered under its name before loadScene asks for it. Its setup is empty
        // because the test needs running frames, not objects.
        e.scenes().registerScene("Main", [](engine::Scene&) {});
        driver.loadScene("Main");
    }

    // Runs frames in real time until the condition holds or the patience runs out.
    bool runUntil(const std::function<bool()>& condition) { return driver.runUntilInRealTime(condition, PATIENCE); }

    quartet::testing::SongdbScratch scratch;
    engine::Engine e;
    // Built from e, so it must stay declared after it. Members are destroyed in reverse order: the
    // driver goes first, then the engine, then the scratch folder.
    headless::HeadlessDriver driver{e};
};

TEST_F(SongDatabaseEndToEnd, TheClientFetchesTheBuiltDemoCatalogueAndDecodesEveryIconAndClip) {
    const std::filesystem::path database = scratch.path / "db";
    const quartet::testing::ShellOutcome built =
        quartet::testing::runShell(std::string(QUARTET_SONGDB_PROGRAM) + " build '" + quartet::testing::DEMO_SONGS.string() +
                                   "' --out '" + database.string() + "' --base-url " + BASE_URL);
    ASSERT_EQ(built.status, 0) << built.out;
    // The file ends in a line break but the auth parameter does not, so the fetch succeeds only if
    // the server leaves the line end out of the secret.
    quartet::testing::writeFile(scratch.path / "secret", SECRET + "\n");
    quartet::testing::ServeProcess server(database, scratch.path / "secret", scratch.path / "access.log");
    // A port of 0 or less means the server did not come up. The access log is read only when this
    // fails, to show why.
    ASSERT_GT(server.port(), 0) << *engine::readTextFile(scratch.path / "access.log");

    const auto document = e.http().getText("http://127.0.0.1:" + std::to_string(server.port()) + "/.json?auth=" + SECRET);
    ASSERT_TRUE(runUntil([&] { return document.done(); }));
    ASSERT_TRUE(document.result().ok()) << document.result().error().message;
    const auto catalogue = LEServerData::Parse(*document.result());
    ASSERT_TRUE(catalogue.ok()) << catalogue.error().message;
    const std::vector<GameData> songs = everySong(*catalogue);
    // Also keeps the loops below from passing without checking a single song.
    ASSERT_EQ(songs.size(), DEMO_SONG_COUNT);

    std::vector<engine::Task<engine::Result<std::shared_ptr<const engine::Texture>>>> icons;
    std::vector<engine::Task<engine::Result<engine::AudioClipPtr>>> clips;
    for (const GameData& song : songs) {
        EXPECT_TRUE(SongData::Parse(song.EditData.Json).ok()) << song.UID;
        // Requests for all songs start before any is waited for, so 12 are under way for 6 songs
        // and a single wait covers them.
        icons.push_back(e.http().getImage(served(song.SongIconURL, server.port())));
        clips.push_back(e.http().getAudio(served(song.SongURL, server.port())));
    }
    ASSERT_TRUE(runUntil([&] { return e.http().inFlight() == 0; }));
    for (std::size_t i = 0; i < songs.size(); ++i) {
        SCOPED_TRACE(songs[i].UID);
        // The client being idle ends the wait, but each task is still checked for completion
        // before its result is read.
        ASSERT_TRUE(icons[i].done() && clips[i].done());
        ASSERT_TRUE(icons[i].result().ok()) << icons[i].result().error().message;
        EXPECT_GT((*icons[i].result())->width(), 0);
        ASSERT_TRUE(clips[i].result().ok()) << clips[i].result().error().message;
        EXPECT_GT((*clips[i].result())->length(), 1.0);
    }
}

// The song maker's view of `check`: problems fail it, warnings are said apart and pass, and a
// chart that plays gets its summary either way.
TEST(SongDatabaseTool, CheckSaysProblemsAndWarningsApartAndFailsOnlyForProblems) {
    quartet::testing::SongdbScratch scratch;
    // Leaves out the outer braces so that each case can add its own header or cues after it.
    const std::string tiles = R"("speed":2.4,"tileData":[{"time":0,"column":0,"tileCount":1},{"time":2.4,"column":1,"tileCount":1}])";
    struct Case {
        const char* name;
        std::string chart;
        int status;
        std::vector<std::string> lines;  // what it prints, after the file's name and ": "
    };
    // The clean chart sits on the limit: 2 gems for 2 entries gives no warning, while 5 does. In
    // the debt case the problem comes before the warning and no summary follows, since the
    // negative gem count fails the chart.
    const Case cases[] = {
        {"clean.json", "{" + tiles + R"(,"header":{"gemsToEarn":2}})", 0, {"2 tiles, 0 long tiles, 2.0 s, 1.00 notes per second"}},
        {"generous.json", "{" + tiles + R"(,"header":{"gemsToEarn":5}})", 0,
         {"warning: header.gemsToEarn: 5 gems to earn, but the chart has only 2 entries to hold them",
          "2 tiles, 0 long tiles, 2.0 s, 1.00 notes per second"}},
        {"debt.json", "{" + tiles + R"(,"header":{"gemsToEarn":-155},"colorChange":[{"changeTime":2},{"changeTime":1}]})", 1,
         {"header.gemsToEarn: -155 is below 0", "warning: colorChange[1].changeTime: 1 comes before the previous cue's 2"}},
        {"behind.json", R"({"speed":2.4,"tileData":[{"time":-2.4,"column":0,"tileCount":1}]})", 1, {"tileData[0].time: -2.4 is below 0"}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = scratch.path / c.name;
        quartet::testing::writeFile(file, c.chart);
        const quartet::testing::ShellOutcome run =
            quartet::testing::runShell(std::string(QUARTET_SONGDB_PROGRAM) + " check '" + file.string() + "'");
        std::string expected;
        for (const std::string& line : c.lines) expected += file.string() + ": " + line + "\n";
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.out;
        // The whole text is compared, so an extra line, a missing one or a changed order fails the
        // case.
        EXPECT_EQ(run.out, expected) << c.name;
    }
}

TEST(SongDatabaseTool, BuildSaysAWarningAndBuildsTheSong) {
    quartet::testing::SongdbScratch scratch;
    const std::filesystem::path songs = scratch.path / "songs";
    quartet::testing::copyDemoSong("1001", songs, "twinkle");
    auto chart = SongData::Parse(*engine::readTextFile(songs / "twinkle" / "chart.json"));
    ASSERT_TRUE(chart.ok()) << chart.error().message;
    // Two cues at times 5 and 1. The second is the one out of order, so the warning names index 1
    // and quotes the 5 before it.
    chart->colorChange = {{5}, {1}};
    quartet::testing::writeFile(songs / "twinkle" / "chart.json", engine::writeJson(*chart));
    const quartet::testing::ShellOutcome built =
        quartet::testing::runShell(std::string(QUARTET_SONGDB_PROGRAM) + " build '" + songs.string() + "' --out '" +
                                   (scratch.path / "db").string() + "' --base-url " + BASE_URL);
    EXPECT_EQ(built.status, 0) << built.out;
    // Build names the chart relative to the songs folder, where check prints the path it was
    // given.
    EXPECT_EQ(built.out,
              "warning: twinkle/chart.json: colorChange[1].changeTime: 1 comes before the previous cue's 5\nbuilt 1 songs into " +
                  (scratch.path / "db").string() + "\n");
}

TEST(SongDatabaseTool, BuildThatLeavesOutEverySongWritesNothingAndSaysSoWithStatus1) {
    quartet::testing::SongdbScratch scratch;
    const std::filesystem::path songs = scratch.path / "songs";
    const std::filesystem::path database = scratch.path / "db";
    quartet::testing::copyDemoSong("1001", songs, "twinkle");
    const std::string build =
        std::string(QUARTET_SONGDB_PROGRAM) + " build '" + songs.string() + "' --out '" + database.string() + "' --base-url " + BASE_URL;
    // A good build comes first, so that there is a database for the failed build to leave alone.
    ASSERT_EQ(quartet::testing::runShell(build).status, 0);
    const std::string document = *engine::readTextFile(database / "database.json");
    quartet::testing::writeFile(songs / "twinkle" / "chart.json", "not a chart");
    const quartet::testing::ShellOutcome built = quartet::testing::runShell(build);
    EXPECT_EQ(built.status, 1);
    // Only the start and end of the output are pinned; the parser's reason for rejecting the chart
    // stands between them and may be worded freely.
    EXPECT_TRUE(built.out.starts_with("left out: twinkle/chart.json: ")) << built.out;
    EXPECT_TRUE(built.out.ends_with("quartet-songdb: no song was built, so nothing was written: " + database.string() + " is as it was\n"))
        << built.out;
    EXPECT_EQ(*engine::readTextFile(database / "database.json"), document);
}

TEST(SongDatabaseTool, SecretPrintsANewOneAndServeRefusesToStartWithOneTooShortForTheGame) {
    quartet::testing::SongdbScratch scratch;
    const quartet::testing::ShellOutcome secret = quartet::testing::runShell(std::string(QUARTET_SONGDB_PROGRAM) + " secret");
    EXPECT_EQ(secret.status, 0);
    EXPECT_EQ(secret.out.size(), 41u) << secret.out;
    // Seven characters with no line break, one below the minimum of 8.
    quartet::testing::writeFile(scratch.path / "secret", "1234567");
    const quartet::testing::ShellOutcome served =
        quartet::testing::runShell(std::string(QUARTET_SONGDB_PROGRAM) + " serve '" + scratch.path.string() + "' --secret-file '" +
                                   (scratch.path / "secret").string() + "'");
    EXPECT_EQ(served.status, 1);
    // The message is checked as well as the status, because the folder holds no built database and
    // status 1 alone would not show that the secret was the reason.
    EXPECT_NE(served.out.find("the secret has 7 characters, but the game sends none shorter than 8"), std::string::npos) << served.out;
}

}  // namespace
