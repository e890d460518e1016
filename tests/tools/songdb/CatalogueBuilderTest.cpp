/*
 * Builds song databases in a scratch folder from copies of the demo songs and checks both the
 * report and the files left on disk. The fixture prepares six song folders, three of them spoiled,
 * and each test changes them further before it calls CatalogueBuilder::build. A song with a
 * problem is left out while the rest are built, so report.ok() says only that the build ran; what
 * went wrong inside it is in problems and warnings. Later tests compare whole folder trees before
 * and after, to show that an unfinished or empty build leaves the previous database as it was.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "SongdbFolders.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"
#include "game/board/SongData.h"
#include "game/integration/ServerData.h"
#include "game/menu/LEServerData.h"
#include "tools/songdb/CatalogueBuilder.h"
#include "tools/songdb/DatabaseFolder.h"
#include "tools/songdb/SongInfo.h"
#include "tools/songdb/StagedFolder.h"

using namespace quartet;
using namespace quartet::songdb;
using quartet::testing::copyDemoSong;
using quartet::testing::SongdbScratch;
using quartet::testing::writeFile;

namespace {

// Has no slash at the end; the first test adds one and still expects addresses with a single slash
// before "media".
const std::string BASE = "https://songs.example.test/db";

void setInfo(const std::filesystem::path& song, const std::string& json) { writeFile(song / SongFolder::INFO_FILE, json); }

// Both results are dereferenced unchecked, so call it only for a folder whose song.json is present
// and parses as SongInfo.
SongInfo infoOf(const std::filesystem::path& song) {
    return *engine::readJson<SongInfo>(*engine::readTextFile(song / SongFolder::INFO_FILE));
}

std::vector<std::string> uidsOf(const std::vector<GameData>& songs) {
    std::vector<std::string> uids;
    for (const GameData& song : songs) uids.push_back(song.UID);
    return uids;
}

// Every file under a folder by its relative path, with its bytes.
std::map<std::string, std::string> filesUnder(const std::filesystem::path& folder) {
    // Keyed by relative path, so trees built in different places can be compared with ==. Empty
    // folders leave no entry and go unnoticed, which is why the tests look for the staging folder
    // separately.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = *engine::readTextFile(entry.path());
    return files;
}

// Matches the whole message, not a part of it, so a change of wording in the builder fails the
// tests that use it.
bool hasProblem(const BuildReport& report, const std::string& problem) {
    return std::find(report.problems.begin(), report.problems.end(), problem) != report.problems.end();
}

// A folder of six songs: three clean (in two languages, two with an order), and three that must be left out.
class CatalogueBuilderFolder : public ::testing::Test {
protected:
    void SetUp() override {
        copyDemoSong("1001", songs, "twinkle");
        copyDemoSong("1002", songs, "ode");
        copyDemoSong("1003", songs, "jacques");
        copyDemoSong("1004", songs, "broken");
        copyDemoSong("1005", songs, "typo");
        copyDemoSong("1006", songs, "zagain");
        SongInfo ode = infoOf(songs / "ode");
        // Moves this song out of the English list, so the catalogue has two languages to fill and
        // Japanese stays empty.
        ode.language = "ko";
        setInfo(songs / "ode", engine::writeJson(ode));
        // Replaces the whole document and gives no order, so this song must come after the ordered
        // twinkle in the English list.
        setInfo(songs / "jacques", R"({"UID":"1003","SongName":"Frère Jacques","ArtistName":"Traditional","language":"en"})");

        SongData chart = *SongData::Parse(*engine::readTextFile(songs / "broken" / SongFolder::CHART_FILE));
        // The lanes run from 0 to 3, so 9 spoils the chart while the rest of it still parses.
        chart.tileData[2].column = 9;
        writeFile(songs / "broken" / SongFolder::CHART_FILE, engine::writeJson(chart));
        // The values are all usable; the one unknown key "Unlocked" is what keeps the song out.
        setInfo(songs / "typo", R"({"UID":"1005","SongName":"Greensleeves","ArtistName":"Traditional","language":"en","Unlocked":true})");
        SongInfo again = infoOf(songs / "zagain");
        // Takes twinkle's UID. The folder name sorts after "twinkle", so twinkle keeps the UID and
        // this folder is the one reported.
        again.UID = "1001";
        setInfo(songs / "zagain", engine::writeJson(again));
        writeFile(songs / CatalogueBuilder::SETTINGS_SOURCE, R"({"Time":30,"URL":"https://example.test/share"})");
    }

    // Must stay the first member: songs and out are initialised from scratch.path, and members are
    // initialised in the order they are declared.
    SongdbScratch scratch;
    std::filesystem::path songs = scratch.path / "songs";
    std::filesystem::path out = scratch.path / "db";
};

TEST_F(CatalogueBuilderFolder, LeavesOutBrokenSongsByNameAndBuildsTheRest) {
    // The added slash checks that the builder joins addresses without doubling it; the icon and
    // music addresses below are written from BASE without one.
    const auto report = CatalogueBuilder::build(songs, out, BASE + "/");
    ASSERT_TRUE(report.ok()) << report.error().message;
    EXPECT_EQ(report->built, (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_TRUE(hasProblem(*report, "broken/chart.json: tileData[2].column: 9 is outside the lanes 0 to 3"));
    EXPECT_TRUE(hasProblem(*report, "typo/song.json: unknown key \"Unlocked\""));
    EXPECT_TRUE(hasProblem(*report, "zagain/song.json: UID: \"1001\" is already the UID of twinkle"));
    // Together with the three lines above, this proves that nothing else was reported.
    EXPECT_EQ(report->problems.size(), 3u);
    EXPECT_TRUE(report->settings);

    const auto document = DatabaseFolder::readDocument(out);
    ASSERT_TRUE(document.ok()) << document.error().message;
    const LEServerData catalogue = *LEServerData::Parse(*document);
    // Ordered songs first, by order; then the rest by folder name.
    EXPECT_EQ(uidsOf(catalogue.EngGameData), (std::vector<std::string>{"1001", "1003"}));
    EXPECT_EQ(uidsOf(catalogue.KorGameData), (std::vector<std::string>{"1002"}));
    EXPECT_TRUE(catalogue.JapGameData.empty());
    // The UIDs are joined by commas in the same order as the songs of that language. A language
    // without songs keeps a default GameVariable.
    EXPECT_EQ(catalogue.EngVariables, (GameVariable{"1001,1003", "1001,1003", "1001,1003", "1001"}));
    EXPECT_EQ(catalogue.KorVariables, (GameVariable{"1002", "1002", "1002", ""}));
    EXPECT_EQ(catalogue.JapVariables, GameVariable{});

    const GameData& twinkle = catalogue.EngGameData[0];
    EXPECT_EQ(twinkle.SongName, "Twinkle, Twinkle, Little Star");
    EXPECT_EQ(twinkle.ArtistName, "Traditional");
    EXPECT_EQ(twinkle.SongIconURL, BASE + "/media/1001/icon.png");
    EXPECT_EQ(twinkle.SongURL, BASE + "/media/1001/music.ogg");
    // The chart travels inside the document as the exact text of its file, not parsed and written
    // again.
    EXPECT_EQ(twinkle.EditData.Json, *engine::readTextFile(songs / "twinkle" / SongFolder::CHART_FILE));
    // Comparing inside EXPECT_TRUE keeps the binary bytes out of the failure message, which
    // EXPECT_EQ would print.
    EXPECT_TRUE(*engine::readTextFile(out / "media/1001/icon.png") == *engine::readTextFile(songs / "twinkle/icon.png"));
    EXPECT_TRUE(*engine::readTextFile(out / "media/1001/music.ogg") == *engine::readTextFile(songs / "twinkle/music.ogg"));
    // A song that is left out must not leave its media behind either.
    EXPECT_FALSE(std::filesystem::exists(out / "media/1004"));

    const auto settings = engine::readJson<ServerData>(*engine::readTextFile(out / DatabaseFolder::SETTINGS_FILE));
    ASSERT_TRUE(settings.ok());
    EXPECT_EQ(settings->Time, 30);
    EXPECT_EQ(settings->URL, "https://example.test/share");
}

TEST_F(CatalogueBuilderFolder, NamesEveryProblemOfASongFolder) {
    std::filesystem::remove(songs / "ode" / "icon.png");
    writeFile(songs / "ode" / "music.ogg", "not Ogg");
    // Spoils three fields in one document, so the checker has to go on after the first bad one.
    // With the music and the icon that makes five problems for one folder.
    setInfo(songs / "ode", R"({"UID":"../up","SongName":"","ArtistName":"Ludwig van Beethoven","language":"fr"})");
    const auto report = CatalogueBuilder::build(songs, out, BASE);
    ASSERT_TRUE(report.ok()) << report.error().message;
    std::vector<std::string> ode;
    // The fixture's own spoiled songs are still in the report, so only the lines of this folder
    // are picked out.
    std::copy_if(report->problems.begin(), report->problems.end(), std::back_inserter(ode),
                 [](const std::string& problem) { return problem.starts_with("ode/"); });
    // Asserted, not just expected, because the lines below index up to ode[4].
    ASSERT_EQ(ode.size(), 5u) << ::testing::PrintToString(ode);
    EXPECT_EQ(ode[0], "ode/song.json: SongName: missing or empty");
    EXPECT_EQ(ode[1], "ode/song.json: UID: \"../up\" must be letters, digits, '-' or '_', at least one");
    EXPECT_EQ(ode[2], "ode/song.json: language: \"fr\" is not one of \"en\", \"ko\", \"ja\"");
    // Only the path is fixed here; the reason that follows it may change without failing the test.
    EXPECT_TRUE(ode[3].starts_with("ode/music.ogg: ")) << ode[3];
    EXPECT_EQ(ode[4], "ode/icon.png: no icon.png or icon.jpg");
}

// A chart that plays but looks wrong is built and said as a warning; a song left out for a
// problem has its warnings said too, so one build tells the song maker everything.
TEST_F(CatalogueBuilderFolder, BuildsASongWhoseChartOnlyWarnsAndSaysEveryWarning) {
    // Sets the gems to the highest number allowed, which is no problem in itself but is more than
    // the chart has entries, so it gives a warning. Returns the number of entries, which the
    // expected message quotes.
    const auto withMostGems = [&](const std::string& song) {
        SongData chart = *engine::readJson<SongData>(*engine::readTextFile(songs / song / SongFolder::CHART_FILE));
        chart.header.gemsToEarn = SongData::MAX_GEMS;
        writeFile(songs / song / SongFolder::CHART_FILE, engine::writeJson(chart));
        return chart.tileData.size();
    };
    const std::size_t twinkleEntries = withMostGems("twinkle");
    // This song is already left out for its lane 9, so it shows that warnings are still gathered
    // for a song with a problem.
    const std::size_t brokenEntries = withMostGems("broken");
    const auto report = CatalogueBuilder::build(songs, out, BASE);
    ASSERT_TRUE(report.ok()) << report.error().message;
    EXPECT_EQ(report->built, (std::vector<std::string>{"1001", "1002", "1003"}));
    // The warnings come by folder name, so broken stands before twinkle although twinkle was
    // changed first.
    EXPECT_EQ(report->warnings,
              (std::vector<std::string>{
                  fmt::format("broken/chart.json: header.gemsToEarn: 1000 gems to earn, but the chart has only {} entries to hold them",
                              brokenEntries),
                  fmt::format("twinkle/chart.json: header.gemsToEarn: 1000 gems to earn, but the chart has only {} entries to hold them",
                              twinkleEntries)}));
    EXPECT_EQ(report->problems.size(), 3u) << "a warning is no reason to leave a song out";
}

// The game would not apply these, so the tool does not serve them.
TEST_F(CatalogueBuilderFolder, RefusesABadSettingsDocumentAndKeepsTheSongs) {
    struct Case {
        const char* document;
        const char* problem;
    };
    // The first document has a known key with a value of the wrong type. The second is valid JSON
    // but has none of the known keys, so it must not pass as settings left at their defaults.
    const Case cases[] = {
        {R"({"Time":"thirty"})", "ServerData.json: Time: expected an integer, found a string"},
        {R"({"error" : "Permission denied"})",
         "ServerData.json: the root: holds none of the settings' keys (SingularAPIKey, SingularSecretKey, Time, SingularAdCount, "
         "AdjustTime, AdjustAdCount, AdjustId, Sandbox, URL, TestingCount, TestingTime)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        writeFile(songs / CatalogueBuilder::SETTINGS_SOURCE, c.document);
        const auto report = CatalogueBuilder::build(songs, out, BASE);
        ASSERT_TRUE(report.ok()) << report.error().message;
        EXPECT_FALSE(report->settings);
        EXPECT_TRUE(hasProblem(*report, c.problem)) << ::testing::PrintToString(report->problems);
        // Bad settings are reported but cost no song: the same three are built as with good ones.
        EXPECT_EQ(report->built.size(), 3u);
        EXPECT_FALSE(std::filesystem::exists(out / DatabaseFolder::SETTINGS_FILE));
    }
}

TEST_F(CatalogueBuilderFolder, RefusesABaseAddressThatIsNotHttp) {
    // In turn: another scheme, no scheme, no host, and a query, after which a media path could not
    // be appended.
    for (const char* base : {"ftp://songs.example.test", "songs.example.test", "https://", "https://songs.example.test/?x=1"}) {
        SCOPED_TRACE(base);
        const auto report = CatalogueBuilder::build(songs, out, base);
        ASSERT_FALSE(report.ok());
        EXPECT_NE(report.error().message.find("--base-url"), std::string::npos);
    }
    // Checked once after the loop, since the four calls share the out folder and none of them may
    // write the document.
    EXPECT_FALSE(std::filesystem::exists(out / DatabaseFolder::DOCUMENT_FILE));
}

// A build killed before its nth file, for n = 1, 2, ... in forked children, until one finishes:
// each leaves the previous folder whole (no new media under the old document, no half-written
// file), and the one that finishes leaves exactly what a build from scratch does.
TEST_F(CatalogueBuilderFolder, ABuildKilledAtAnyFileLeavesThePreviousFolderWhole) {
    ASSERT_TRUE(CatalogueBuilder::build(songs, out, BASE).ok());
    const auto previous = filesUnder(out);
    // The three changes make the next build differ in each way that matters: a song goes, one
    // moves from Korean to Japanese, and a new one comes.
    std::filesystem::remove_all(songs / "jacques");
    setInfo(songs / "ode", R"({"UID":"1002","SongName":"Ode to Joy","ArtistName":"Ludwig van Beethoven","language":"ja"})");
    // UID 1006 is free because the fixture gave zagain the UID 1001.
    copyDemoSong("1006", songs, "elise");
    const std::filesystem::path fresh = scratch.path / "fresh";
    // Building the same songs into an empty place gives the result that the finished rebuild of
    // out must match.
    ASSERT_TRUE(CatalogueBuilder::build(songs, fresh, BASE).ok());
    const auto next = filesUnder(fresh);
    // Were the two trees equal, the checks in the loop could not tell an untouched folder from a
    // rebuilt one.
    ASSERT_FALSE(next == previous);

    // Differs from the child's other exit codes, 0 for a finished build and 1 for a failed one, so
    // the parent can tell the three apart.
    constexpr int KILLED = 86;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("killed before file " + std::to_string(n));
        // Bounds the loop in case no child ever finishes.
        ASSERT_LT(n, 100) << "the build was still writing";
        // The child has its own memory but shares the disk, so each round starts from whatever the
        // killed rounds before it left there.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int writes = 0;
            const auto report = CatalogueBuilder::build(songs, out, BASE, ChartLevel::Medium, [&](const std::filesystem::path&) {
                // Ends the child without unwinding the stack, so no destructor can tidy up the
                // half-made build, just as in a real kill. With n = 3 two files have been passed
                // and the third is never begun.
                if (++writes == n) _exit(KILLED);
            });
            // Leaves by _exit too, so the child does not return into the test runner or run the
            // fixture's teardown on the folders the parent still uses.
            _exit(report.ok() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Fails if a signal ended the child, so a crash is not taken for the planned stop.
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) {
            EXPECT_TRUE(filesUnder(out) == next);
            EXPECT_FALSE(std::filesystem::exists(StagedFolder::stagingPathOf(out))) << "a finished build leaves no staging folder";
            // A build finishes at the first n above its number of writes, so n > 5 proves that at
            // least five files were announced.
            EXPECT_GT(n, 5) << "every media file, the settings and the document were written";
            return;
        }
        // Exit code 1, a build that reported an error, fails here and is not counted as a kill.
        ASSERT_EQ(WEXITSTATUS(status), KILLED);
        EXPECT_TRUE(filesUnder(out) == previous);
    }
}

TEST_F(CatalogueBuilderFolder, ABuildThatLeavesOutEverySongWritesNothing) {
    ASSERT_TRUE(CatalogueBuilder::build(songs, out, BASE).ok());
    const auto previous = filesUnder(out);
    // With broken and typo already spoiled, taking the music from these four leaves no song to
    // build.
    for (const char* song : {"twinkle", "ode", "jacques", "zagain"}) std::filesystem::remove(songs / song / SongFolder::MUSIC_FILE);
    const auto report = CatalogueBuilder::build(songs, out, BASE);
    ASSERT_TRUE(report.ok()) << report.error().message;
    EXPECT_TRUE(report->built.empty());
    // One problem for each folder: twinkle is left out itself now, so its UID is not held against
    // zagain and there is no seventh line.
    EXPECT_EQ(report->problems.size(), 6u);
    EXPECT_TRUE(filesUnder(out) == previous);
    EXPECT_FALSE(std::filesystem::exists(StagedFolder::stagingPathOf(out)));
}

TEST_F(CatalogueBuilderFolder, ABuildIntoAFileThatIsNotAFolderStopsAndLeavesTheFile) {
    // Puts a plain file where the database folder should go. The build must fail as a whole here,
    // unlike with a bad song, and must not replace the file.
    writeFile(out, "not a folder");
    const auto report = CatalogueBuilder::build(songs, out, BASE);
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.error().message, out.string() + " is there but is not a folder; nothing was written");
    EXPECT_EQ(*engine::readTextFile(out), "not a folder");
}

}  // namespace
