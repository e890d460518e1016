/*
 * Installs the built programs into temporary folders through the install command and checks the
 * outcome from outside, by exit status, printed text and the files on disk. The MovedTree tests
 * each start from a fresh install that SetUp renames before the body runs, then start programs in
 * it or read its files. The Install tests call install and uninstall themselves and look at what
 * is left of the prefix. All work happens below a Scratch folder, which goes when the test ends.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/sim/BoardSim.h"
#include "e2e/ProgramRun.h"
#include "engine/json/JsonReader.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "game/menu/Jsondata.h"
#include "support/ScopedEnv.h"
#include "support/Shell.h"

using namespace quartet;
namespace fs = std::filesystem;
using quartet::testing::runShell;
using quartet::testing::runShellApart;
using quartet::testing::ScopedEnv;
using quartet::testing::SeparateOutcome;
using quartet::testing::ShellOutcome;

namespace {

const std::string INSTALL_TREE = QUARTET_INSTALL_TREE;
const std::string BUILD = QUARTET_BUILD_DIR;

// A folder of its own for one test (made by mkdtemp), removed afterwards.
struct Scratch {
    fs::path folder;
    Scratch() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string. On
        // failure it returns null, folder stays empty, and the destructor then has nothing to
        // delete.
        std::string pattern = (fs::temp_directory_path() / "quartet-install-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
    }
    ~Scratch() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test run.
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
};

// Quoting keeps a path with spaces one shell word. It holds for paths that contain no single quote
// themselves.
std::string shellWord(const fs::path& path) { return "'" + path.string() + "'"; }

ShellOutcome install(const fs::path& prefix) { return runShell(INSTALL_TREE + " install " + shellWord(BUILD) + " " + shellWord(prefix)); }
ShellOutcome uninstall(const fs::path& prefix) { return runShell(INSTALL_TREE + " uninstall " + shellWord(prefix)); }

// Every path under a folder, relative to it; folders end in "/".
std::set<std::string> listing(const fs::path& folder) {
    // A sorted set of relative names can be compared with ==, whatever order the iterator gives
    // and even when the folder has been renamed between two listings.
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        paths.insert(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
    return paths;
}

// The one file in a folder whose name ends so.
fs::path onlyFile(const fs::path& folder, const std::string& ending) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().string().ends_with(ending)) found.push_back(entry.path());
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // With no match the caller gets an empty path.
    EXPECT_EQ(found.size(), 1u) << folder << " should hold one *" << ending;
    return found.empty() ? fs::path() : found.front();
}

// The value of a key in a desktop entry's text.
std::string desktopValue(const std::string& entry, const std::string& key) {
    // The leading newline ties the key to the start of a line, so "Exec" does not match inside
    // "TryExec=". A key on the very first line is therefore not found.
    const std::size_t at = entry.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    // The 2 covers the newline and the equals sign. In "\nIcon=quartet\n" at is 0, so start is 0 +
    // 4 + 2 = 6; the next newline is at 13 and seven characters are taken. On a last line without
    // newline, substr stops at the end of the text.
    const std::size_t start = at + key.size() + 2;
    return entry.substr(start, entry.find('\n', start) - start);
}

// An installed tree moved elsewhere, run from a folder that has nothing to do with it, with a
// data folder of its own and no content folder named by the environment.
struct MovedTree : ::testing::Test {
    // Declared first because the members below build their paths from it, and so destroyed last,
    // after both environment settings.
    Scratch scratch;
    fs::path tree = scratch.folder / "moved";
    fs::path elsewhere = scratch.folder / "elsewhere";
    // A content folder set in the tester's own shell would reach the programs and hide whether the
    // tree finds its files by itself.
    ScopedEnv noContent{"QUARTET_CONTENT_DIR", nullptr};
    ScopedEnv data{"QUARTET_DATA_DIR", (scratch.folder / "data").c_str()};

    void SetUp() override {
        const fs::path installed = scratch.folder / "installed";
        const ShellOutcome done = install(installed);
        ASSERT_EQ(done.status, 0) << done.out;
        // Renaming leaves nothing at the installed path, so a program that remembered that
        // absolute path would fail here.
        fs::rename(installed, tree);
        fs::create_directories(elsewhere);
    }
    // The cd keeps a lookup relative to the working folder from finding the tree by chance.
    // Arguments are pasted in as they are, so callers quote paths with shellWord.
    std::string command(const std::string& program, const std::string& arguments) const {
        return "cd " + shellWord(elsewhere) + " && " + shellWord(tree / "bin" / program) + " " + arguments;
    }
    ShellOutcome run(const std::string& program, const std::string& arguments) { return runShell(command(program, arguments)); }
};

}  // namespace

TEST_F(MovedTree, SimCompletesARun) {
    // The streams are kept apart because the report is parsed as JSON, which a message mixed into
    // it would spoil.
    const SeparateOutcome sim = runShellApart(command("quartet", "sim --autoplay"));
    ASSERT_EQ(sim.status, 0) << sim.err;
    const auto report = engine::readJson<SimReport>(sim.out);
    ASSERT_TRUE(report.ok()) << sim.out << sim.err;
    EXPECT_TRUE(report->completed);
}

TEST_F(MovedTree, HeadlessPlayDrawsTheHomeListWithEveryBuiltInSong) {
    // A song renamed in the tree's own catalogue shows that the tree is read, not the build's folder.
    const fs::path catalogueFile = tree / "share" / "quartet" / "catalogue.json";
    auto catalogue = Jsondata::Parse(engine::readTextFile(catalogueFile).value());
    ASSERT_TRUE(catalogue.ok());
    ASSERT_FALSE(catalogue->data.empty());
    catalogue->data.front().SongName += " (moved)";
    ASSERT_TRUE(engine::replaceTextFile(catalogueFile, catalogue->Write()).ok());

    const fs::path picture = scratch.folder / "home.png";
    const ShellOutcome play = run("quartet", "play --headless --frames 200 --verbose --screenshot " + shellWord(picture));
    // A machine that cannot draw headless skips the test; a failure with other output still
    // reaches the assertion below.
    if (play.status != 0 && play.out.find("cannot draw headless") != std::string::npos) GTEST_SKIP() << play.out;
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_EQ(play.out.find("quartet: warning:"), std::string::npos) << "the moved tree finds all it needs: " << play.out;
    EXPECT_EQ(play.out.find("quartet: error:"), std::string::npos) << play.out;
    // The names come from the edited catalogue, so the first is expected with " (moved)". The
    // closing newline stops a name from matching as the beginning of a longer one.
    for (const GameData& song : catalogue->data)
        EXPECT_NE(play.out.find("quartet: name  " + song.SongName + "\n"), std::string::npos) << song.SongName << " is listed: " << play.out;
    const auto drawn = engine::decodeImageFile(picture);
    ASSERT_TRUE(drawn.ok()) << drawn.error().message;
    EXPECT_GT((*drawn)->width(), 0);
}

TEST_F(MovedTree, TheSongDatabaseToolChecksAChart) {
    const fs::path charts = tree / "share" / "quartet" / "Chart";
    // Takes whichever chart the iterator gives first; the order is unspecified, so any chart in
    // the folder has to pass.
    const fs::path chart = fs::directory_iterator(charts)->path();
    const ShellOutcome check = run("quartet-songdb", "check " + shellWord(chart));
    EXPECT_EQ(check.status, 0) << check.out;

    const fs::path broken = scratch.folder / "broken.json";
    // A lone brace is an unfinished JSON object, so the check must fail and name the file.
    ASSERT_TRUE(engine::replaceTextFile(broken, "{").ok());
    const ShellOutcome refused = run("quartet-songdb", "check " + shellWord(broken));
    EXPECT_NE(refused.status, 0) << refused.out;
    EXPECT_NE(refused.out.find(broken.string()), std::string::npos) << refused.out;
}

TEST_F(MovedTree, TheContentFolderNamedByTheEnvironmentWins) {
    // This folder exists but is empty, so falling back to the tree's own catalogue would show up
    // as a run that succeeds.
    ScopedEnv elsewhereContent{"QUARTET_CONTENT_DIR", elsewhere.c_str()};
    const ShellOutcome play = run("quartet", "play --headless --frames 2");
    EXPECT_EQ(play.status, 2) << play.out;
    EXPECT_NE(play.out.find("no built-in song catalogue in " + elsewhere.string()), std::string::npos) << play.out;
}

TEST_F(MovedTree, TheDesktopEntryTheIconAndTheAppStreamFileAgreeAndPassTheirValidators) {
    const fs::path share = tree / "share";
    const fs::path entryFile = onlyFile(share / "applications", ".desktop");
    const ShellOutcome desktop = runShell("desktop-file-validate " + shellWord(entryFile));
    EXPECT_EQ(desktop.status, 0) << desktop.out;
    EXPECT_EQ(desktop.out.find("error"), std::string::npos) << desktop.out;
    const std::string entry = engine::readTextFile(entryFile).value();
    // A bare program name, found through PATH, stays right wherever the tree is moved.
    EXPECT_EQ(desktopValue(entry, "Exec"), "quartet play");
    EXPECT_EQ(desktopValue(entry, "Categories"), "Game;ArcadeGame;Music;");
    EXPECT_FALSE(desktopValue(entry, "Comment").empty());

    const std::string icon = desktopValue(entry, "Icon");
    const fs::path theme = share / "icons" / "hicolor";
    EXPECT_TRUE(fs::exists(theme / "48x48" / "apps" / (icon + ".png"))) << "the size every icon theme must have";
    // Each entry here has to be a folder named width x height: an image 48 wide and 48 high gives
    // "48x48".
    for (const auto& size : fs::directory_iterator(theme)) {
        const auto picture = engine::decodeImageFile(size.path() / "apps" / (icon + ".png"));
        ASSERT_TRUE(picture.ok()) << picture.error().message;
        const std::string pixels = std::to_string((*picture)->width()) + "x" + std::to_string((*picture)->height());
        EXPECT_EQ(pixels, size.path().filename().string()) << "an icon is as large as its folder says";
    }

    const fs::path metainfo = onlyFile(share / "metainfo", ".metainfo.xml");
    const ShellOutcome appstream = runShell("appstreamcli validate --no-net " + shellWord(metainfo));
    EXPECT_EQ(appstream.status, 0) << appstream.out;
    const std::string description = engine::readTextFile(metainfo).value();
    EXPECT_NE(description.find("<launchable type=\"desktop-id\">" + entryFile.filename().string() + "</launchable>"), std::string::npos);
    EXPECT_NE(description.find("<caption>"), std::string::npos);
}

TEST_F(MovedTree, EachProgramHasAManPageWithItsCommands) {
    struct Case {
        const char* file;
        const char* title;
        std::vector<std::string> parts;
    };
    // Roff writes a literal hyphen as \-, and C++ doubles the backslash, so the fourth part of the
    // first case is --data-dir on the page.
    const Case cases[] = {
        {"man6/quartet.6",
         ".TH QUARTET 6 ",
         {".SH NAME\nquartet \\- ", ".SH SYNOPSIS", ".SH OPTIONS", ".B \\-\\-data\\-dir", ".SS play", ".SS sim", "QUARTET_CONTENT_DIR"}},
        {"man1/quartet-songdb.1",
         ".TH QUARTET-SONGDB 1 ",
         {".SH NAME\nquartet\\-songdb \\- ", ".SH SYNOPSIS", ".SS check", ".SS build", ".SS serve", ".SS export"}},
    };
    for (const Case& c : cases) {
        const std::string page = engine::readTextFile(tree / "share" / "man" / c.file).value();
        EXPECT_TRUE(page.starts_with(c.title)) << page;
        for (const std::string& part : c.parts) EXPECT_NE(page.find(part), std::string::npos) << part << " in\n" << page;
    }
}

TEST(Install, UninstallLeavesThePrefixAsItWasEvenAfterAReinstallAndAMove) {
    Scratch scratch;
    const fs::path prefix = scratch.folder / "prefix";
    fs::create_directories(prefix / "share" / "applications");
    ASSERT_TRUE(engine::replaceTextFile(prefix / "share" / "applications" / "other.desktop", "[Desktop Entry]\n").ok());
    // Left empty on purpose: an uninstall that dropped each folder it had emptied would remove
    // this one too, and the listings would differ.
    fs::create_directories(prefix / "bin");
    const std::set<std::string> before = listing(prefix);

    ASSERT_EQ(install(prefix).status, 0);
    // The second install finds the first one's files and folders already there; they must still
    // count as installed when the uninstall comes.
    const ShellOutcome again = install(prefix);
    ASSERT_EQ(again.status, 0) << again.out;
    ASSERT_TRUE(fs::exists(prefix / "bin" / "quartet"));
    const fs::path moved = scratch.folder / "moved";
    fs::rename(prefix, moved);
    ASSERT_TRUE(engine::replaceTextFile(moved / "share" / "quartet" / "settings.db", "the player's own").ok());

    const ShellOutcome removed = uninstall(moved);
    ASSERT_EQ(removed.status, 0) << removed.out;
    std::set<std::string> expected = before;
    // The four paths from before plus these two make six; share/quartet/ was not there before the
    // install.
    expected.insert({"share/quartet/", "share/quartet/settings.db"});
    EXPECT_EQ(listing(moved), expected) << "only what the install wrote is gone; a file the player left there stays, with its folder";
}

TEST(Install, APrefixTheInstallMadeGoesWithTheUninstall) {
    Scratch scratch;
    const fs::path prefix = scratch.folder / "new" / "prefix";
    ASSERT_EQ(install(prefix).status, 0);
    const ShellOutcome removed = uninstall(prefix);
    ASSERT_EQ(removed.status, 0) << removed.out;
    EXPECT_FALSE(fs::exists(prefix));
}

TEST(Install, UninstallWhereNothingWasInstalledSaysSoAndRemovesNothing) {
    Scratch scratch;
    fs::create_directories(scratch.folder / "bin");
    // The file bears the name of an installed program, so the uninstall must go by its manifest
    // and not by names.
    ASSERT_TRUE(engine::replaceTextFile(scratch.folder / "bin" / "quartet", "someone else's").ok());
    const ShellOutcome removed = uninstall(scratch.folder);
    EXPECT_EQ(removed.status, 1);
    EXPECT_NE(removed.out.find("no install manifest at " + (scratch.folder / "share/quartet/install_manifest.txt").string()), std::string::npos)
        << removed.out;
    EXPECT_TRUE(fs::exists(scratch.folder / "bin" / "quartet"));
}
