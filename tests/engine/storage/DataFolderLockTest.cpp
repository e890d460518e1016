/*
 * Checks that one holder at a time can lock a data folder, and that the lock passes on when its
 * holder lets go or has ended. Locks are taken on scratch folders, and the results, messages and
 * lock file text are compared.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Files.h"
#include "support/ScratchFolder.h"

using namespace quartet::engine;
namespace fs = std::filesystem;

namespace {

struct DataFolderLockTest : ::testing::Test {
    const quartet::testing::ScratchFolder scratch{"lock"};
    const fs::path folder = scratch / "data";  // made by the lock where a test needs it
    fs::path lockFile = folder / std::string(DataFolderLock::FILE_NAME);
};

}  // namespace

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedWithTheFolderAndTheFirstHoldersProcessUntilTheFirstLetsGo) {
    {
        Result<DataFolderLock> first = DataFolderLock::take(folder / "new");
        ASSERT_TRUE(first.ok()) << first.error().message;
        EXPECT_TRUE(first->held()) << "the folder is made for the lock";
        // A flock belongs to the opened file, not to the process, so a second take conflicts even
        // within one program and reports this process's own id.
        Result<DataFolderLock> second = DataFolderLock::take(folder / "new");
        ASSERT_FALSE(second.ok());
        EXPECT_EQ(second.error().message,
                  "the data folder " + (folder / "new").string() + " is in use by another quartet (process " + std::to_string(getpid()) + ")");
        // Both lock objects end with this block. The moved-from one must not release anything when
        // it goes.
        DataFolderLock moved = std::move(*first);
        EXPECT_FALSE(DataFolderLock::take(folder / "new").ok()) << "a moved lock is still held";
    }
    Result<DataFolderLock> again = DataFolderLock::take(folder / "new");
    ASSERT_TRUE(again.ok()) << "a lock that was let go is free";
    EXPECT_TRUE(again->held());
}

TEST_F(DataFolderLockTest, ALockFileLeftByAProgramThatEndedIsTakenOver) {
    fs::create_directories(folder);
    // The number in the file only informs; the flock decides who holds the folder.
    ASSERT_TRUE(replaceTextFile(lockFile, "999999999\n").ok());  // no process holds its flock any more
    Result<DataFolderLock> lock = DataFolderLock::take(folder);
    ASSERT_TRUE(lock.ok()) << lock.error().message;
    EXPECT_TRUE(lock->held());
    EXPECT_EQ(readTextFile(lockFile).value(), std::to_string(getpid()) + "\n");
}

TEST_F(DataFolderLockTest, AFolderThatCannotHoldALockFileGivesALockThatHoldsNothingAndSaysWhy) {
    fs::create_directories(lockFile);  // a folder where the lock file would be
    Result<DataFolderLock> lock = DataFolderLock::take(folder);
    // The take succeeds without a lock, so callers must look at held() and not just ok().
    ASSERT_TRUE(lock.ok()) << lock.error().message;
    EXPECT_FALSE(lock->held());
    EXPECT_NE(lock->problem().find(lockFile.string()), std::string::npos) << lock->problem();
}
