/*
 * Checks where the server's secret comes from, what makes one unusable and how a new one is
 * generated. load takes an optional file path and turns to the environment variable when given
 * none; either way it yields a secret or an error with a message. Tests that depend on the
 * variable set it through ScopedEnv first, as a value left over from the shell would otherwise
 * decide the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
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
    // Blanks before the secret and the line end after it are dropped on loading, carriage return
    // included.
    writeFile(scratch.path / "secret", "  s3cretKey42\r\n");
    const auto secret = ServerSecret::load(scratch.path / "secret");
    ASSERT_TRUE(secret.ok()) << secret.error().message;
    EXPECT_TRUE(secret->matches("s3cretKey42"));
    // The offered secret gets no such trimming: a leading space is already wrong, as are one
    // character less, one more, another case and the secret twice over.
    for (const char* wrong : {"", "s3cretKey4", "s3cretKey42x", "s3cretKey43", "S3cretKey42", " s3cretKey42", "s3cretKey42s3cretKey42"}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(secret->matches(wrong));
    }
}

TEST(ServerSecret, FileComesBeforeTheEnvironment) {
    SongdbScratch scratch;
    ScopedEnv environment(ServerSecret::ENVIRONMENT_VARIABLE, "fromEnvironment");
    writeFile(scratch.path / "secret", "fromFile");
    // Both sources are set here, so this line shows the file winning and the next that no path
    // means the variable.
    EXPECT_EQ(ServerSecret::load(scratch.path / "secret")->value(), "fromFile");
    EXPECT_EQ(ServerSecret::load(std::nullopt)->value(), "fromEnvironment");
}

TEST(ServerSecret, RefusesAMissingOrEmptySecret) {
    SongdbScratch scratch;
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

// The game sends no secret shorter than 8 characters: a server holding one would refuse every
// player, and a secret that short is soon guessed.
TEST(ServerSecret, RefusesASecretShorterThanTheGameSends) {
    SongdbScratch scratch;
    // "seven77" has 7 characters, one under the limit. The newline written after it would make 8,
    // so the message also shows that the count is taken after trimming.
    for (const std::string secret : {"a", "seven77"}) {
        writeFile(scratch.path / "short", secret + "\n");
        const auto loaded = ServerSecret::load(scratch.path / "short");
        ASSERT_FALSE(loaded.ok()) << secret;
        EXPECT_EQ(loaded.error().message,
                  "--secret-file " + (scratch.path / "short").string() + ": the secret has " + std::to_string(secret.size()) +
                      " characters, but the game sends none shorter than 8 (`quartet-songdb secret` prints a new one)");
    }
    // The same limit holds for a secret from the environment.
    ScopedEnv environment(ServerSecret::ENVIRONMENT_VARIABLE, "seven77");
    ASSERT_FALSE(ServerSecret::load(std::nullopt).ok());
    // Exactly 8 characters are enough.
    writeFile(scratch.path / "eight", "eight888");
    EXPECT_TRUE(ServerSecret::load(scratch.path / "eight").ok());
}

TEST(ServerSecret, GeneratesFortyLettersAndDigitsNewEachTime) {
    std::set<std::string> made;
    for (int i = 0; i < 100; ++i) {
        const auto secret = ServerSecret::generate();
        ASSERT_TRUE(secret.ok()) << secret.error().message;
        EXPECT_EQ(secret->size(), 40u);
        EXPECT_TRUE(std::all_of(secret->begin(), secret->end(), [](unsigned char c) { return std::isalnum(c); })) << *secret;
        made.insert(*secret);
    }
    // A set keeps one copy of equal strings, so 100 entries mean that no secret came twice.
    EXPECT_EQ(made.size(), 100u);
    std::string all;
    for (const std::string& secret : made) all += secret;
    // 100 secrets of 40 give 4000 characters. With 62 letters and digits drawn evenly each turns
    // up about 64 times, so a missing one points to the draw and not to bad luck.
    for (const char* sample : {"A", "Z", "a", "z", "0", "9"})
        EXPECT_NE(all.find(sample), std::string::npos) << "the whole alphabet is drawn";
}

}  // namespace
