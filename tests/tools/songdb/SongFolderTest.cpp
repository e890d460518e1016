/*
 * Checks demo song folders as a reader of them sees them: values must match what the demo content
 * code would write, and an icon with the wrong extension must be refused. The first test reads the
 * built folders in place, while the second changes a file and so works on a copy in a scratch
 * folder.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SongdbFolders.h"
#include "tools/demosongs/DemoContent.h"
#include "tools/demosongs/Songbook.h"
#include "tools/songdb/SongFolder.h"

using namespace quartet;
using namespace quartet::songdb;

namespace {

// What the build wrote as a song maker's folder: each demo song reads back whole, with the songbook's values.
TEST(SongFolder, EveryDemoSongReadsBackClean) {
    const std::vector<demosongs::Melody> melodies = demosongs::Songbook::all();
    for (std::size_t i = 0; i < melodies.size(); ++i) {
        SCOPED_TRACE(melodies[i].UID);
        const SongReading reading = SongFolder::read(quartet::testing::DEMO_SONGS / melodies[i].UID);
        // This has to be an ASSERT because the lines below dereference the song. The problem text
        // is only evaluated on failure.
        ASSERT_TRUE(reading.song.has_value()) << reading.problems.front();
        EXPECT_EQ(reading.song->info, demosongs::DemoContent::songInfoFor(melodies[i], static_cast<int>(i)));
        EXPECT_TRUE(reading.song->ordered);
        EXPECT_EQ(reading.song->icon.filename(), SongFolder::PNG_ICON_FILE);
    }
    EXPECT_TRUE(demosongs::DemoContent::songInfoFor(melodies[0], 0).unlocked);
    EXPECT_FALSE(demosongs::DemoContent::songInfoFor(melodies[1], 1).unlocked);
}

TEST(SongFolder, RefusesAnIconThatIsNotWhatItsNameSays) {
    quartet::testing::SongdbScratch scratch;
    quartet::testing::copyDemoSong("1001", scratch.path, "song");
    // The bytes stay PNG and only the extension changes, so the refusal must come from the
    // content.
    std::filesystem::rename(scratch.path / "song/icon.png", scratch.path / "song/icon.jpg");
    const SongReading reading = SongFolder::read(scratch.path / "song");
    EXPECT_FALSE(reading.song.has_value());
    EXPECT_EQ(reading.problems, std::vector<std::string>{"song/icon.jpg: not a JPEG image"});
}

}  // namespace
