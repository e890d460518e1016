/*
 * Loads the server's secret from a file or from the environment and checks what it matches, which
 * source wins and how a failure is worded. Tests that depend on the environment variable set it
 * through ScopedEnv first, so the tester's own setting does not decide the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "SongdbFolders.h"
#include "support/ScopedEnv.h"
#include "tools/songdb/ServerSecret.h"

using namespace quartet::songdb;
using quartet::testing::ScopedEnv;
using quartet::testing::SongdbScratch;
using quartet::testing::writeFile;

namespace {

TEST(ServerSecret, MatchesOnlyTheWholeSecret) {
    SongdbScratch scratch;
    // The blanks and the line ending around the secret must be dropped on loading.
    writeFile(scratch.path / "secret", "  s3cretKey42\r\n");
    const auto secret = ServerSecret::load(scratch.path / "secret");
    ASSERT_TRUE(secret.ok()) << secret.error().message;
    EXPECT_TRUE(secret->matches("s3cretKey42"));
    // Covers a secret that is cut short, longer, different in one letter or in case, and doubled.
    // The one with a leading space shows that only the file's text is trimmed, not what a caller
    // offers.
    for (const char* wrong : {"", "s3cretKey4", "s3cretKey42x", "s3cretKey43", "S3cretKey42", " s3cretKey42", "s3cretKey42s3cretKey42"}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(secret->matches(wrong));
    }
}

TEST(ServerSecret, FileComesBeforeTheEnvironment) {
    SongdbScratch scratch;
    ScopedEnv environment(ServerSecret::ENVIRONMENT_VARIABLE, "fromEnvironment");
    writeFile(scratch.path / "secret", "fromFile");
    EXPECT_EQ(ServerSecret::load(scratch.path / "secret")->value(), "fromFile");
    EXPECT_EQ(ServerSecret::load(std::nullopt)->value(), "fromEnvironment");
}

TEST(ServerSecret, RefusesAMissingOrEmptySecret) {
    SongdbScratch scratch;
    // If the variable were set here, the last load below would find a secret instead of failing.
    ScopedEnv environment(ServerSecret::ENVIRONMENT_VARIABLE, nullptr);
    writeFile(scratch.path / "blank", " \n");
    const auto blank = ServerSecret::load(scratch.path / "blank");
    ASSERT_FALSE(blank.ok());
    EXPECT_EQ(blank.error().message, "--secret-file: " + (scratch.path / "blank").string() + " holds no secret");
    const auto absentFile = ServerSecret::load(scratch.path / "absent");
    ASSERT_FALSE(absentFile.ok());
    EXPECT_EQ(absentFile.error().message, "--secret-file: cannot open " + (scratch.path / "absent").string());
    const auto none = ServerSecret::load(std::nullopt);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().message, "no secret: give --secret-file FILE or set QUARTET_SONGDB_SECRET");
}

}  // namespace
