/*
 * Looks up paths in a small media folder made on disk, with real links, and checks the outcome and
 * the reason for each. A path can be refused for its text alone, or because the file it leads to
 * lies outside the folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "SongdbFolders.h"
#include "tools/songdb/MediaFolder.h"

using namespace quartet::songdb;
using quartet::testing::SongdbScratch;
using quartet::testing::writeFile;
using Outcome = MediaLookup::Outcome;

namespace {

struct Lookup {
    const char* path;
    Outcome outcome;
    // Compared in every case, so a path that is found or missing must come back with no reason.
    const char* why = "";
};

// media/ holds song/icon.png, a link to it, a link out of the folder and a folder; secret.txt lies beside media/.
TEST(MediaFolder, FindsFilesInsideAndRefusesPathsThatLeave) {
    SongdbScratch scratch;
    const auto media = scratch.path / "media";
    std::filesystem::create_directories(media / "song");
    writeFile(media / "song/icon.png", "icon");
    writeFile(scratch.path / "secret.txt", "secret");
    std::filesystem::create_symlink(media / "song/icon.png", media / "song/same.png");
    std::filesystem::create_symlink(scratch.path / "secret.txt", media / "song/out.png");
    std::filesystem::create_directory_symlink(scratch.path, media / "up");
    const MediaFolder folder(media);

    // The text rules do not ask where a path ends: "song/.." would stay inside media/ and is
    // refused all the same. "up/secret.txt" passes those rules and is caught only once its link is
    // followed. A folder counts as Missing, since only files can be found.
    const Lookup lookups[] = {
        {"song/icon.png", Outcome::Found},
        {"song/same.png", Outcome::Found},
        {"song/absent.png", Outcome::Missing},
        {"song", Outcome::Missing},
        {"../secret.txt", Outcome::Refused, "a '..' in the path"},
        {"song/../../secret.txt", Outcome::Refused, "a '..' in the path"},
        {"song/..", Outcome::Refused, "a '..' in the path"},
        {"/etc/passwd", Outcome::Refused, "an absolute path"},
        {"song//icon.png", Outcome::Refused, "an empty or '.' segment in the path"},
        {"./song/icon.png", Outcome::Refused, "an empty or '.' segment in the path"},
        {"song\\..\\..\\secret.txt", Outcome::Refused, "a NUL or backslash in the path"},
        {"", Outcome::Refused, "an empty path"},
        {"song/out.png", Outcome::Refused, "a link that leads out of the media folder"},
        {"up/secret.txt", Outcome::Refused, "a link that leads out of the media folder"},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.path);
        const MediaLookup found = folder.find(lookup.path);
        EXPECT_EQ(found.outcome, lookup.outcome);
        EXPECT_EQ(found.why, lookup.why);
        if (found.outcome == Outcome::Found) {
            // Both found paths must give this one file, so the answer is the path with its links
            // resolved, not the path that was asked for.
            EXPECT_EQ(found.file, std::filesystem::canonical(media / "song/icon.png"));
        }
    }
}

TEST(MediaFolder, AbsentFolderFindsNothing) {
    SongdbScratch scratch;
    EXPECT_EQ(MediaFolder(scratch.path / "none").find("song/icon.png").outcome, Outcome::Missing);
    // Refused even though there is no folder to look in, so the text is judged before the disk.
    EXPECT_EQ(MediaFolder(scratch.path / "none").find("../x").outcome, Outcome::Refused);
}

}  // namespace
