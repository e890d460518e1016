/*
 * Drives SettingsStore mostly through real SQLite files and checks what it reads back, what it
 * logs and what it leaves on disk. Many tests follow one path: write through a store in an inner
 * scope, let it close, then open the same file with a new store and compare. Broken files, a full
 * or read-only disk and killed processes come in along that path. The captured log serves as a
 * second witness, since an unexpected line often fails a test just as a wrong value does.
 */
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/CrashAtEveryStep.h"
#include "support/FaultyDisk.h"
#include "support/ScratchFolder.h"
#include "support/SmallDisk.h"

namespace quartet::engine {
namespace {

namespace fs = std::filesystem;

using TempFolder = quartet::testing::ScratchFolder;

// A log that keeps its lines for the test and prints nothing.
struct QuietLog : Log {
    // Clears the sink first, then starts capturing, so a test can compare captured() with exactly
    // the lines the store wrote.
    QuietLog() {
        setSink({});
        startCapture();
    }
};

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// What a key should read as: absent, an integer or a string.
using Expected = std::variant<std::monostate, int, std::string>;

// Reads the key as both types, since a value asked for as the other type has to give the fallback:
// 42 read as a string gives "fallback", and "text" read as an integer gives -7. The expectations
// passed in use neither -7 nor "fallback" as a value, so a fallback can't be mistaken for a stored
// one.
void expectHolds(const SettingsStore& store, const std::string& key, const Expected& expected) {
    SCOPED_TRACE("key '" + key + "'");
    const int* number = std::get_if<int>(&expected);
    const std::string* text = std::get_if<std::string>(&expected);
    EXPECT_EQ(store.hasKey(key), number || text);
    EXPECT_EQ(store.getInt(key, -7), number ? *number : -7);
    EXPECT_EQ(store.getString(key, "fallback"), text ? *text : "fallback");
}

TEST(SettingsStore, RoundTripsValuesAcrossReopen) {
    // Applied in order; monostate deletes the key.
    const std::vector<std::pair<std::string, Expected>> changes = {
        {"Gems", 150},
        {"Gems", 170},
        {"zero", 0},
        {"lowest", INT_MIN},
        {"highest", INT_MAX},
        {"Star CountSong", 3},
        {"Star CountSong", std::string("three")},
        {"name", std::string("text")},
        {"name", 42},
        {"gone", 5},
        {"gone", std::monostate{}},
        {"never set", std::monostate{}},
        {"again", 1},
        {"again", std::monostate{}},
        {"again", std::string("back")},
        {"empty", std::string()},
        {"quotes", std::string("it's \"quoted\"'); DROP TABLE settings; --")},
        {"unicode", std::string("Ünïcødé ♪ 音楽 🎵")},
        {"controls", std::string("tab\tnew\nline\r back\\slash ?1 %s")},
        {"long", std::string(100000, 'x')},
        {"", std::string("under the empty key")},
        {"key with 'quote', ♪ and ?2", 7},
    };
    // Later entries win, so the 22 changes come down to 16 keys: name ends as 42, again as "back",
    // gone as absent.
    std::map<std::string, Expected> final;
    for (const auto& [key, value] : changes) final[key] = value;

    auto apply = [&](SettingsStore& store) {
        for (const auto& [key, value] : changes) {
            if (const int* number = std::get_if<int>(&value)) store.setInt(key, *number);
            else if (const std::string* text = std::get_if<std::string>(&value)) store.setString(key, *text);
            else store.deleteKey(key);
        }
    };
    auto check = [&](const SettingsStore& store) {
        for (const auto& [key, expected] : final) expectHolds(store, key, expected);
    };

    TempFolder folder;
    // The folder does not exist yet, so opening the store has to create it.
    const fs::path file = folder.path() / "not yet made" / "settings.db";
    QuietLog log;
    {
        SCOPED_TRACE("in memory");
        auto store = SettingsStore::inMemory(log);
        apply(store);
        check(store);
    }
    {
        SCOPED_TRACE("as written");
        auto store = SettingsStore::open(file, log);
        apply(store);
        check(store);
    }
    {
        SCOPED_TRACE("reopened");
        auto store = SettingsStore::open(file, log);
        check(store);
        EXPECT_TRUE(store.integrityOk());
    }
    // Deleting a key that was never set and reading a key as its other type must both stay silent.
    EXPECT_EQ(log.captured(), std::vector<std::string>());
}

// A real database of some fifteen pages, so that cutting it loses pages the header promises; keys
// from kept on are deleted again, which leaves their pages on the free list.
std::string realDatabase(const fs::path& file, int kept) {
    {
        QuietLog log;
        auto store = SettingsStore::open(file, log);
        // 100 values of 600 bytes come to 60,000, about fifteen pages of 4096. With kept = 100 the
        // second loop deletes nothing; with 5 it deletes 95 keys.
        for (int i = 0; i < 100; ++i) store.setString("key" + std::to_string(i), std::string(600, 'v'));
        for (int i = kept; i < 100; ++i) store.deleteKey("key" + std::to_string(i));
    }
    // The store has gone out of scope by now. Closing the last connection makes SQLite move the
    // write-ahead log into the main file, so these bytes hold all the rows that remain.
    return readBytes(file);
}

// Overwrites the start of the free list's first page: every value still reads, only a check finds it.
std::string withDamagedFreeList(std::string database, size_t page) {
    // Going through unsigned char keeps bytes of 0x80 and above from turning negative and filling
    // the high bits of the page number.
    const auto byte = [&](size_t at) { return static_cast<size_t>(static_cast<unsigned char>(database[at])); };
    const size_t trunk = byte(32) << 24 | byte(33) << 16 | byte(34) << 8 | byte(35);  // header: first free page
    if (trunk == 0) {
        ADD_FAILURE() << "the database has no free list to damage";
        return database;
    }
    // SQLite numbers pages from 1, so trunk page 3 starts at byte 8192 when pages have 4096 bytes.
    // The eight bytes overwritten are the link to the next trunk page and the count of entries,
    // which looking up a key does not read.
    database.replace((trunk - 1) * page, 8, 8, '\xff');
    return database;
}

TEST(SettingsStore, SetsABrokenFileAsideAndStartsFresh) {
    TempFolder folder;
    const std::string real = realDatabase(folder.path() / "full.db", 100);
    const std::string thinned = realDatabase(folder.path() / "thinned.db", 5);
    const size_t page = 4096;  // SQLite's default page size
    ASSERT_GT(real.size(), 6 * page);
    std::mt19937 random(7);
    std::string garbage(8192, '\0');
    for (char& byte : garbage) byte = static_cast<char>(random());

    struct Case {
        const char* name;
        std::string bytes;
        std::string walBytes;  // a side file beside the broken database, when not empty
    };
    // 60 bytes stop short of the end of SQLite's 100-byte header.
    const Case cases[] = {
        {"garbage with a side file", garbage, garbage.substr(0, 1000)},
        {"truncated to half", real.substr(0, real.size() / 2), ""},
        {"truncated inside the header", real.substr(0, 60), ""},
        {"a damaged free list", withDamagedFreeList(thinned, page), ""},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.name);
        const fs::path caseFolder = folder.path() / broken.name;
        const fs::path file = caseFolder / "settings.db";
        fs::create_directories(caseFolder);
        writeBytes(file, broken.bytes);
        if (!broken.walBytes.empty()) writeBytes(fs::path(file) += "-wal", broken.walBytes);

        QuietLog log;
        {
            auto store = SettingsStore::open(file, log);
            // key1 survives the thinning to five keys, so its absence here shows that the whole
            // file was set aside, even where its values could still be read.
            EXPECT_FALSE(store.hasKey("key1"));
            store.setInt("after", 1);
        }
        ASSERT_EQ(log.captured().size(), 1u);
        const std::string line = log.captured()[0];
        EXPECT_NE(line.find("'" + file.string() + "' is broken"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;

        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(caseFolder))
            if (entry.path().filename().string().starts_with("settings.db.broken-")) aside.push_back(entry.path());
        ASSERT_FALSE(aside.empty());
        // The set-aside name is a prefix of its side files' names, so it sorts first.
        const fs::path setAside = *std::min_element(aside.begin(), aside.end());
        EXPECT_NE(line.find("'" + setAside.string() + "'"), std::string::npos) << line;
        EXPECT_EQ(readBytes(setAside), broken.bytes);
        if (!broken.walBytes.empty()) {
            EXPECT_EQ(readBytes(fs::path(setAside) += "-wal"), broken.walBytes);
        }

        auto reopened = SettingsStore::open(file, log);
        EXPECT_EQ(reopened.getInt("after"), 1);
        EXPECT_TRUE(reopened.integrityOk());
        EXPECT_EQ(log.captured().size(), 1u);
    }
}

// Every file a broken database was set aside as, by contents.
std::multiset<std::string> setAsideContents(const fs::path& folder) {
    // A multiset keeps equal contents apart, so two identical files count as two.
    std::multiset<std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("settings.db.broken-")) contents.insert(readBytes(entry.path()));
    return contents;
}

TEST(SettingsStore, BrokenFilesSetAsideInOneSecondAllSurvive) {
    TempFolder folder;
    const fs::path file = folder.path() / "settings.db";
    // Files set aside earlier in this second and the next two, so these sets-aside meet them
    // however the clock ticks meanwhile.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::multiset<std::string> expected;
    // Set-aside names carry the Unix time in seconds. Three of them are taken beforehand, so a
    // store that reused a name would overwrite one of these files and the final comparison of five
    // contents would fail.
    for (long long second = now; second <= now + 2; ++second) {
        const std::string earlier = "set aside earlier, at " + std::to_string(second);
        writeBytes(folder.path() / ("settings.db.broken-" + std::to_string(second)), earlier);
        expected.insert(earlier);
    }
    for (const char* name : {"first", "second"}) {
        const std::string broken = std::string(8192, '?') + name + " broken database";
        writeBytes(file, broken);
        expected.insert(broken);
        {
            QuietLog log;
            // The temporary store closes at the end of this statement, before its side files are
            // removed below.
            SettingsStore::open(file, log).setInt("after", 1);
            ASSERT_EQ(log.captured().size(), 1u) << name;
        }
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(fs::path(file) += side);  // the fresh file makes way
    }
    EXPECT_EQ(setAsideContents(folder.path()), expected);
}

TEST(SettingsStore, RefusesAStoredIntegerOutsideThirtyTwoBits) {
    TempFolder folder;
    const fs::path file = folder.path() / "settings.db";
    {
        QuietLog log;
        SettingsStore::open(file, log).setInt("Gems", 150);
    }
    // Values no version of the store writes, as another program could leave them.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // 4294967446 is 2^32 + 150, so cutting it to 32 bits would give a plausible 150; -2147483649
    // is one below INT_MIN and would wrap to INT_MAX; 1.5 is no integer at all. Each has to read
    // as absent and be named in the log.
    const char* insert = "INSERT INTO settings (key, value) VALUES ('above', 4294967446), ('below', -2147483649), ('real', 1.5)";
    EXPECT_EQ(sqlite3_exec(db, insert, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    QuietLog log;
    auto store = SettingsStore::open(file, log);
    expectHolds(store, "Gems", 150);
    for (const char* key : {"above", "below", "real"}) {
        expectHolds(store, key, std::monostate{});
        const auto& lines = log.captured();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(std::string("'") + key + "'") != std::string::npos; }))
            << "the log names the key " << key;
    }
}

TEST(SettingsStore, FallsBackToMemoryWhenTheFolderCannotBeMade) {
    TempFolder folder;
    // A regular file stands where the store's parent folder would be, so creating that folder
    // fails whatever rights the test runs with.
    const fs::path notAFolder = folder.path() / "a file";
    writeBytes(notAFolder, "in the way");
    QuietLog log;
    auto store = SettingsStore::open(notAFolder / "settings.db", log);
    store.setInt("Gems", 150);
    EXPECT_EQ(store.getInt("Gems"), 150);
    // The setInt above adds no second line: the trouble is reported once and changes are then
    // taken in memory.
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_NE(log.captured()[0].find("'" + notAFolder.string() + "'"), std::string::npos) << log.captured()[0];
    EXPECT_EQ(readBytes(notAFolder), "in the way");
}

TEST(SettingsStore, KeepsTheValueInMemoryWhenAWriteFails) {
    TempFolder folder;
    const fs::path file = folder.path() / "settings.db";
    const std::string big(1 << 20, 'b');
    QuietLog log;
    {
        auto store = SettingsStore::open(file, log);
        store.setString("before", "kept");

        // A file-size limit far below the value makes the write fail the way a full disk does.
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Lowering the soft limit alone lets the process raise it again without privileges.
        small.rlim_cur = 256 * 1024;
        // Exceeding the limit raises SIGXFSZ, which ends the process by default. Once ignored, the
        // write fails with an error instead, so the signal has to be ignored before the limit is
        // lowered and restored after the limit is lifted.
        const auto previous = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        store.setString("big", big);
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);

        ASSERT_EQ(log.captured().size(), 1u);
        EXPECT_NE(log.captured()[0].find("could not save key 'big' to '" + file.string() + "'"), std::string::npos)
            << log.captured()[0];
        EXPECT_EQ(store.getString("big"), big);
        EXPECT_EQ(store.unsavedChanges(), 1u);
        store.setInt("after", 1);
        EXPECT_EQ(store.unsavedChanges(), 0u) << "the next change writes the one kept in memory too";
        ASSERT_EQ(log.captured().size(), 2u);
        // Two changes: the big value kept from before and the new one.
        EXPECT_NE(log.captured()[1].find("2 changes kept in memory saved"), std::string::npos) << log.captured()[1];
    }
    auto reopened = SettingsStore::open(file, log);
    EXPECT_EQ(reopened.getString("before"), "kept");
    EXPECT_EQ(reopened.getInt("after"), 1);
    EXPECT_EQ(reopened.getString("big"), big);
    EXPECT_TRUE(reopened.integrityOk());
    EXPECT_EQ(log.captured().size(), 2u);
}

TEST(SettingsStore, TellsItsListenerOfEveryWriteThatReachedTheFile) {
    TempFolder folder;
    QuietLog log;
    int saved = 0;
    {
        auto store = SettingsStore::open(folder.path() / "settings.db", log);
        store.onSaved([&] { ++saved; });
        store.setInt("Gems", 150);
        store.setString("FavSong0", "a");
        store.deleteKey("FavSong0");
        EXPECT_EQ(saved, 3);
        quartet::testing::FaultyDisk disk;
        // Opened while the disk still has room, so the file is set up before the fault starts.
        auto refused = SettingsStore::open(folder.path() / "other.db", log);
        refused.onSaved([&] { ++saved; });
        disk.full = true;
        refused.setInt("Gems", 1);
        EXPECT_EQ(saved, 3) << "a change the disk refused is kept in memory, not saved";
        disk.full = false;
        // save retries what is kept in memory, and its success calls the listener once.
        EXPECT_TRUE(refused.save());
        EXPECT_EQ(saved, 4) << "the kept change reaches the file at last";
    }
    auto memory = SettingsStore::inMemory(log);
    memory.onSaved([&] { ++saved; });
    memory.setInt("Gems", 2);
    EXPECT_EQ(saved, 4) << "a store without a file saves nothing";
}

// The files of a folder whose names show a database set aside.
std::vector<std::string> setAsideFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".broken-") != std::string::npos) found.push_back(entry.path().filename());
    return found;
}

int errorsIn(const QuietLog& log) {
    int errors = 0;
    // The comparison adds 1 for an error and 0 for other levels, so other lines may be present
    // without upsetting the count.
    for (const LogLine& line : log.capturedLines()) errors += line.level == LogLevel::Error;
    return errors;
}

// A saved game of 155 gems and one favourite, closed as the game closes it.
void saveAGame(const fs::path& file) {
    QuietLog log;
    auto store = SettingsStore::open(file, log);
    store.setInt("Gems", 155);
    store.setString("Favourites", "1001");
}

// The same game left by an older program in SQLite's rollback-journal mode, so opening it must
// write the file's header to switch to WAL.
void saveAGameInRollbackMode(const fs::path& file) {
    // saveAGame's store is closed before it returns; SQLite leaves WAL mode only when no other
    // connection has the file open. The mode is stored in the file, so it holds for the next
    // opening.
    saveAGame(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Earns gems and drops the favourite while the disk fails; both are kept in memory.
void playWhileTheDiskFails(SettingsStore& store, const std::string& reason) {
    // Expects a store opened on saveAGame's file with writes failing. Two different keys change,
    // hence two unsaved changes, and reads have to give the values in memory rather than those in
    // the file.
    EXPECT_EQ(store.getInt("Gems"), 155) << "the saved game is read";
    store.setInt("Gems", 160);
    store.deleteKey("Favourites");
    EXPECT_EQ(store.getInt("Gems"), 160);
    EXPECT_FALSE(store.hasKey("Favourites"));
    EXPECT_EQ(store.unsavedChanges(), 2u);
    EXPECT_EQ(store.saveProblem(), reason);
}

void expectTheGameEarnedLater(const fs::path& file) {
    QuietLog log;
    auto store = SettingsStore::open(file, log);
    EXPECT_EQ(store.getInt("Gems"), 160);
    EXPECT_FALSE(store.hasKey("Favourites"));
    EXPECT_TRUE(store.integrityOk());
    EXPECT_EQ(log.captured(), std::vector<std::string>());
}

TEST(SettingsStore, KeepsAndReadsAFileItCannotWriteAndSavesTheChangesOnceItCan) {
    struct Case {
        const char* name;
        void (*save)(const fs::path&);
        bool full, readOnly;
        const char* reason;
    };
    const Case cases[] = {
        {"a full disk when a write fails", saveAGame, true, false, "the disk is full"},
        {"a full disk when switching to WAL", saveAGameInRollbackMode, true, false, "the disk is full"},
        {"a read-only file", saveAGame, false, true, "the data folder is read-only"},
        {"a read-only file not yet in WAL mode", saveAGameInRollbackMode, false, true, "the data folder is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder.path() / "settings.db";
        c.save(file);
        // Made after the game is saved, so the preparation succeeds and the fault meets the store
        // under test. Unqualified testing finds quartet::testing here, which is why googletest's
        // own needs the leading colons below.
        testing::FaultyDisk disk;
        disk.full = c.full;
        disk.readOnly = c.readOnly;
        QuietLog log;
        {
            // Opening under the fault must still succeed with the old values readable, although in
            // the rollback cases the switch to WAL is itself a write that fails.
            auto store = SettingsStore::open(file, log);
            std::vector<std::optional<std::string>> heard;
            store.onSaveProblem([&](const std::optional<std::string>& problem) { heard.push_back(problem); });
            playWhileTheDiskFails(store, c.reason);
            // Two failed changes, and in the rollback cases a failed switch, make one error line
            // between them.
            EXPECT_EQ(errorsIn(log), 1) << "the trouble is said once: " << ::testing::PrintToString(log.captured());
            EXPECT_FALSE(store.save());

            disk.full = disk.readOnly = false;
            EXPECT_TRUE(store.save());
            EXPECT_EQ(store.unsavedChanges(), 0u);
            EXPECT_EQ(store.saveProblem(), std::nullopt);
            EXPECT_EQ(heard.back(), std::nullopt) << "the listener hears that saving works again";
            EXPECT_GE(heard.size(), 2u);
        }
        EXPECT_EQ(errorsIn(log), 1);
        // A disk fault must not be taken for a broken database, which would move the saved game
        // away.
        EXPECT_EQ(setAsideFiles(folder.path()), std::vector<std::string>());
        expectTheGameEarnedLater(file);
    }
}

TEST(SettingsStore, SaysWhatIsLostWhenItClosesBeforeTheDiskHasRoom) {
    TempFolder folder;
    const fs::path file = folder.path() / "settings.db";
    saveAGame(file);
    QuietLog log;
    {
        // Declared before the store, so it is destroyed after it and the disk is still full when
        // the store closes.
        testing::FaultyDisk disk;
        disk.full = true;
        auto store = SettingsStore::open(file, log);
        playWhileTheDiskFails(store, "the disk is full");
    }
    // The first error reports the failed save, the second the changes lost at closing.
    ASSERT_EQ(errorsIn(log), 2);
    EXPECT_NE(log.captured().back().find("2 changes could not be saved to '" + file.string() + "' (the disk is full)"), std::string::npos)
        << log.captured().back();
    auto reopened = SettingsStore::open(file, log);
    EXPECT_EQ(reopened.getInt("Gems"), 155) << "the saved game stays as it was";
    EXPECT_EQ(reopened.getString("Favourites"), "1001");
}

TEST(SettingsStore, OnARealDiskThatFillsOrTurnsReadOnlyKeepsTheSavedGame) {
    const TempFolder scratch{"small-disk"};
    testing::SmallDisk disk(scratch / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.whyNot() << "); the faulty-disk tests stand in for it";
    const fs::path file = disk.path() / "settings.db";
    saveAGame(file);
    {
        disk.fill();
        QuietLog log;
        auto store = SettingsStore::open(file, log);
        playWhileTheDiskFails(store, "the disk is full");
        disk.makeRoom();
        // Sets the value Gems already has in memory; the point is the write, which carries the
        // kept deletion along.
        store.setInt("Gems", 160);
        EXPECT_EQ(store.unsavedChanges(), 0u);
    }
    EXPECT_EQ(setAsideFiles(disk.path()), std::vector<std::string>());
    expectTheGameEarnedLater(file);

    // The first store was closed by its block, so it no longer holds the file open when the disk
    // turns read-only.
    ASSERT_TRUE(disk.setReadOnly(true));
    QuietLog log;
    auto store = SettingsStore::open(file, log);
    EXPECT_EQ(store.getInt("Gems"), 160) << "a read-only store is read";
    store.setInt("Gems", 170);
    EXPECT_EQ(store.saveProblem(), "the data folder is read-only");
    EXPECT_EQ(store.unsavedChanges(), 1u);
    ASSERT_TRUE(disk.setReadOnly(false));
    // The same store, opened while the disk was read-only, has to be able to write once it no
    // longer is.
    EXPECT_TRUE(store.save());
}

TEST(SettingsStore, TheEngineNoticesSayProgressCannotBeSavedWhileItCannot) {
    TempFolder folder;
    const fs::path file = folder.path() / "settings.db";
    saveAGame(file);
    testing::FaultyDisk disk;  // outlives the engine's connection through it
    disk.full = true;
    Engine engine;
    engine.log().setSink({});
    engine.setSettings(std::make_unique<SettingsStore>(SettingsStore::open(file, engine.log())));
    // The full disk has refused no change yet, so there is no notice.
    EXPECT_EQ(engine.notices().texts(), std::vector<std::string>());
    engine.settings().setInt("Gems", 160);
    EXPECT_EQ(engine.notices().texts(), std::vector<std::string>{"Progress cannot be saved: the disk is full"});
    disk.full = false;
    // The successful write has to take the notice down without a call to the notices.
    engine.settings().setInt("Gems", 161);
    EXPECT_EQ(engine.notices().texts(), std::vector<std::string>());
}

TEST(SettingsStore, ABatchIsOneCommitMadeWhenTheOutermostBatchEnds) {
    TempFolder folder;
    const fs::path file = folder.path() / "settings.db";
    QuietLog log;
    {
        auto store = SettingsStore::open(file, log);
        store.setString("Old", "gone soon");
        {
            // A batch ends in its destructor, so the scopes set the moment of the commit.
            const SettingsStore::Batch outer(store);
            store.setInt("Gems", 70);
            {
                const SettingsStore::Batch inner(store);
                store.setString("UnlockedSong0", "A");
                store.deleteKey("Old");
            }
            // Gems, UnlockedSong0 and Old: the inner destructor has run but must not commit while
            // outer lives.
            EXPECT_EQ(store.unsavedChanges(), 3u) << "an inner batch joins the outer one";
            EXPECT_FALSE(store.save()) << "nothing is written while a batch is open";
            EXPECT_EQ(store.getInt("Gems"), 70) << "reads see the change at once";
            EXPECT_FALSE(store.hasKey("Old"));
            // A second connection sees the committed state alone. It has to open without trouble
            // while the batch is pending, and being declared after outer it closes before outer's
            // destructor commits.
            auto meanwhile = SettingsStore::open(file, log);
            EXPECT_FALSE(meanwhile.hasKey("Gems")) << "the file holds none of the batch yet";
            EXPECT_EQ(meanwhile.getString("Old"), "gone soon");
        }
        EXPECT_EQ(store.unsavedChanges(), 0u);
        { const SettingsStore::Batch empty(store); }
        // An empty batch has just ended; if it still counted as open, this change would stay
        // unsaved.
        store.setInt("after", 1);
        EXPECT_EQ(store.unsavedChanges(), 0u) << "a change outside a batch is written at once again";
    }
    auto reopened = SettingsStore::open(file, log);
    EXPECT_EQ(reopened.getInt("Gems"), 70);
    EXPECT_EQ(reopened.getString("UnlockedSong0"), "A");
    EXPECT_FALSE(reopened.hasKey("Old"));
    EXPECT_EQ(reopened.getInt("after"), 1);
    EXPECT_EQ(log.captured(), std::vector<std::string>());

    auto memory = SettingsStore::inMemory(log);
    {
        const SettingsStore::Batch batch(memory);
        memory.setInt("Gems", 5);
    }
    EXPECT_EQ(memory.getInt("Gems"), 5) << "a store without a file takes batches too";
}

TEST(SettingsStore, ABatchTheDiskRefusesIsKeptAndWrittenWholeLater) {
    TempFolder folder;
    const fs::path file = folder.path() / "settings.db";
    saveAGame(file);
    testing::FaultyDisk disk;
    QuietLog log;
    {
        auto store = SettingsStore::open(file, log);
        disk.full = true;
        {
            const SettingsStore::Batch purchase(store);
            store.setInt("Gems", 125);
            store.setString("UnlockedSong0", "Beta");
            store.setInt("TotalUnlockCount", 1);
        }
        EXPECT_EQ(store.unsavedChanges(), 3u);
        EXPECT_EQ(store.saveProblem(), "the disk is full");
        EXPECT_EQ(errorsIn(log), 1);
        {
            QuietLog other;
            auto meanwhile = SettingsStore::open(file, other);
            EXPECT_EQ(meanwhile.getInt("Gems"), 155) << "the file holds none of the refused batch";
            EXPECT_FALSE(meanwhile.hasKey("UnlockedSong0"));
        }
        disk.full = false;
        // A single setter outside a batch: the three kept changes and this one go to the file
        // together.
        store.setInt("Star CountBeta", 2);
        EXPECT_EQ(store.unsavedChanges(), 0u) << "the next change writes the kept batch with it";
        EXPECT_EQ(store.saveProblem(), std::nullopt);
    }
    QuietLog reading;
    auto reopened = SettingsStore::open(file, reading);
    EXPECT_EQ(reopened.getInt("Gems"), 125);
    EXPECT_EQ(reopened.getString("UnlockedSong0"), "Beta");
    EXPECT_EQ(reopened.getInt("TotalUnlockCount"), 1);
    EXPECT_EQ(reopened.getInt("Star CountBeta"), 2);
    EXPECT_TRUE(reopened.integrityOk());
}

// Every key of a store, as it reads.
std::map<std::string, Expected> contents(const fs::path& file, const std::vector<std::string>& keys) {
    QuietLog log;
    auto store = SettingsStore::open(file, log);
    EXPECT_EQ(log.captured(), std::vector<std::string>());
    EXPECT_TRUE(store.integrityOk());
    std::map<std::string, Expected> read;
    for (const std::string& key : keys) {
        // For a key that exists, both reads agree only when an integer is stored: 70 gives 70 and
        // 70, while a string gives 0 and 1. Using two fallbacks keeps a stored 0 from being taken
        // for a string.
        const bool number = store.getInt(key, 0) == store.getInt(key, 1);  // the fallback shows through otherwise
        if (!store.hasKey(key)) read[key] = std::monostate{};
        else if (number) read[key] = store.getInt(key);
        else read[key] = store.getString(key);
    }
    return read;
}

TEST(SettingsStore, ABatchKilledAtAnyStepLeavesAllOfItOrNone) {
    TempFolder prepared;
    const fs::path file = prepared.path() / "settings.db";
    {
        QuietLog log;
        auto store = SettingsStore::open(file, log);
        store.setInt("Gems", 100);
        store.setInt("Count", 2);
        store.setString("Name0", "A");
        store.setString("Name1", "B");
        store.setString("Old", "x");
    }
    const std::vector<std::string> keys = {"Gems", "Count", "Name0", "Name1", "Name2", "Old"};
    const auto before = contents(file, keys);
    std::map<std::string, Expected> after = before;
    // Four of the six keys change. Name0 and Name1 are rewritten in the batch with the values they
    // already have, so they stay equal in both maps.
    after["Gems"] = 70;
    after["Count"] = 3;
    after["Name2"] = std::string("C");
    after["Old"] = std::monostate{};

    const long steps = testing::crashAtEveryStep(
        prepared.path(),
        [](const fs::path& folder, const std::function<void()>& arm) {
            QuietLog log;
            auto store = SettingsStore::open(folder / "settings.db", log);
            // Called once the store is open, so the steps cut short belong to the batch rather
            // than to opening the file.
            arm();
            {
                const SettingsStore::Batch batch(store);
                store.setInt("Gems", 70);
                store.setInt("Count", 3);
                store.setString("Name0", "A");
                store.setString("Name1", "B");
                store.setString("Name2", "C");
                store.deleteKey("Old");
            }
            return store.unsavedChanges() == 0 ? 0 : 1;
        },
        [&](const fs::path& folder, bool finished) {
            const auto left = contents(folder / "settings.db", keys);
            // A finished run must show the new state; a killed one may show either, since the kill
            // can fall before or after the point of commit. A mixture of the two fails.
            if (finished) EXPECT_EQ(left, after);
            else EXPECT_TRUE(left == before || left == after) << "a torn batch";
        });
    EXPECT_GT(steps, 1) << "a commit takes several steps, each cut once";
}

// The child's side: writes k<i> = i from first on, reporting each i once its setter has returned.
[[noreturn]] void writeUntilKilled(const fs::path& file, int first, int report) {
    QuietLog log;
    auto store = SettingsStore::open(file, log);
    for (int i = first;; ++i) {
        // The report must follow the setter's return. A kill between the two leaves a write that
        // was not reported, which the parent does not count as promised.
        store.setInt("k" + std::to_string(i), i);
        // _exit skips the exit handlers and static destructors inherited from the test process,
        // which the child must not run.
        if (!log.captured().empty()) _exit(2);
        if (write(report, &i, sizeof i) != sizeof i) _exit(3);
    }
}

TEST(SettingsStore, LosesNoReturnedWriteWhenKilled) {
    TempFolder folder;
    const fs::path file = folder.path() / "settings.db";
    // A fresh seed varies the moments of the kill from run to run, and the trace prints it so that
    // a failing sequence of delays can be repeated.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(3, 50);

    int returned = 0;  // k0 .. k<returned - 1> were reported as returned by the child
    for (int round = 0; round < 5; ++round) {
        const int delay = delayMs(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay) + " ms");
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        // No store is open here: the last round's closed with its scope. SQLite connections must
        // not be carried across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            writeUntilKilled(file, returned, report[1]);
        }
        // Without this the parent would hold the pipe's writing end open itself, and the read loop
        // below would wait forever for the end of input.
        close(report[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        // SIGKILL gives the child no chance to close its store, but the operating system lives on,
        // so what was already written to files survives.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself with status " << status << " (2: a write failed)";
        // Reports must run on without a gap. With returned = 40 the child starts at k40; reports
        // 40 to 57 raise returned to 58, where the next round's child starts.
        for (int i; read(report[0], &i, sizeof i) == sizeof i; returned = i + 1) ASSERT_EQ(i, returned);
        close(report[0]);

        QuietLog log;
        auto store = SettingsStore::open(file, log);
        EXPECT_EQ(log.captured(), std::vector<std::string>());
        EXPECT_TRUE(store.integrityOk());
        int lost = 0;
        // A missing key reads as -1, which differs from each i from 0 up, so it counts as lost.
        for (int i = 0; i < returned; ++i) lost += store.getInt("k" + std::to_string(i), -1) != i;
        EXPECT_EQ(lost, 0) << "of " << returned << " returned writes";
    }
    // If no write had returned in five rounds, the checks above would have compared nothing.
    EXPECT_GT(returned, 0);
}

}  // namespace
}  // namespace quartet::engine
