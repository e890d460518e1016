/*
 * Checks the demo songs' content by reading the written files back through the chart parser, an
 * Ogg decoder and a PNG reader. One test takes the folder the build has already filled and
 * compares it with what the songbook yields now, so that folder must be generated before the test
 * runs. The others feed small made-up melodies to DemoContent::write and DemoContent::encodeClip,
 * writing into scratch folders where files are needed, and cover both good output and refusals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MediaChecks.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "game/common/SongData.h"
#include "support/ScratchFolder.h"
#include "tools/demosongs/ChartBuilder.h"
#include "tools/demosongs/DemoContent.h"
#include "tools/demosongs/IconPainter.h"
#include "tools/demosongs/PianoSynth.h"
#include "tools/demosongs/Songbook.h"

using namespace quartet;
using namespace quartet::demosongs;
using quartet::testing::decodeOgg;
using quartet::testing::readBytes;
using quartet::testing::readPng;
using quartet::testing::ScratchFolder;

namespace {

const std::filesystem::path CONTENT = QUARTET_CONTENT_DIR;

// What the build generated: the index names every song of the songbook, and each file reads back.
TEST(DemoContent, BuildWroteEverySongInFull) {
    const auto index = engine::readJson<DemoIndex>(readBytes((CONTENT / DemoContent::INDEX_FILE).string()));
    ASSERT_TRUE(index.ok()) << index.error().message;
    const std::vector<Melody> melodies = Songbook::all();
    // Stops here on a mismatch, because the loop uses one position for both lists: the index must
    // hold the songs in songbook order, and a shorter index would be read past its end.
    ASSERT_EQ(index->songs.size(), melodies.size());
    std::vector<std::vector<std::uint8_t>> icons;
    for (std::size_t i = 0; i < melodies.size(); ++i) {
        const DemoSongEntry& entry = index->songs[i];
        SCOPED_TRACE(entry.UID);
        EXPECT_EQ(entry, DemoContent::entryFor(melodies[i]));

        const auto chart = SongData::Parse(readBytes((CONTENT / entry.chart).string()));
        ASSERT_TRUE(chart.ok()) << chart.error().message;
        const BuiltChart built = ChartBuilder::build(melodies[i]);
        EXPECT_EQ(*chart, built.song);  // the content on disk is the songbook's current chart

        const auto clip = decodeOgg(readBytes((CONTENT / entry.clip).string()));
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->rate, PianoSynth::SAMPLE_RATE);
        EXPECT_EQ(clip->channels, 2);
        // Comparing whole vectors also fixes the order, title before artist, and rules out any
        // further tag.
        EXPECT_EQ(clip->comments, (std::vector<std::string>{"TITLE=" + melodies[i].songName, "ARTIST=" + melodies[i].artistName}));
        EXPECT_LE(clip->peak(), 1.0f);
        // The clip runs past the last tile by that note's length and the ringing tail.
        const TimedNote& last = built.notes.back();
        EXPECT_GE(clip->seconds(), last.onset + last.duration);
        EXPECT_LE(clip->seconds(), last.onset + last.duration + PianoSynth::TAIL_SECONDS + 0.1);
        // Tile times are distances, not seconds, so they are divided by the speed: at speed 6 a
        // note at 2 s has its tile at 12.
        EXPECT_NEAR(chart->tileData.back().time / chart->speed, last.onset, 1e-3);

        const auto icon = readPng(readBytes((CONTENT / entry.icon).string()));
        EXPECT_TRUE(icon.chunksIntact);
        EXPECT_EQ(icon.width, static_cast<std::uint32_t>(IconPainter::SIZE));
        EXPECT_EQ(icon.height, static_cast<std::uint32_t>(IconPainter::SIZE));
        // Unpacked PNG rows: four bytes for each pixel plus one filter byte in front of every row,
        // hence the + 1.
        EXPECT_EQ(icon.raw.size(), static_cast<std::size_t>(IconPainter::SIZE) * (IconPainter::SIZE * 4 + 1));
        // Each icon is compared with those of the songs before it, so every pair is checked once
        // and no two songs may share a picture.
        for (const auto& other : icons) EXPECT_NE(icon.raw, other);
        icons.push_back(icon.raw);
    }
}

// A three-note melody, quick to render. At 150 beats a minute a beat lasts 60 / 150 = 0.4 s, and
// the notes take 1 + 1 + 2 = 4 beats. Two of these differ only in UID, which lets a test pin a
// difference in output on the UID alone.
Melody tinySong(std::string uid) {
    Melody m;
    m.UID = std::move(uid);
    m.songName = "Tiny";
    m.artistName = "Traditional";
    m.beatsPerMinute = 150;
    m.tune = {note("C4", 1), note("E4", 1), note("G4", 2)};
    m.icon = {{0.2f, 0.3f, 0.9f, 1}, {0.9f, 0.2f, 0.4f, 1}, IconMotif::Star};
    return m;
}

TEST(DemoContent, WritesEachSongsFilesAndTheIndexLast) {
    const ScratchFolder scratch{"demosongs"};
    const auto index = DemoContent::write(scratch.path(), {tinySong("7"), tinySong("8")});
    ASSERT_TRUE(index.ok()) << index.error().message;
    ASSERT_EQ(index->songs.size(), 2u);
    // The index on disk must be, byte for byte, the JSON of the index that write returned, so a
    // caller may rely on either.
    EXPECT_EQ(readBytes((scratch.path() / DemoContent::INDEX_FILE).string()), engine::writeJson(*index));
    for (const DemoSongEntry& entry : index->songs) {
        EXPECT_TRUE(SongData::Parse(readBytes((scratch.path() / entry.chart).string())).ok());
        const auto clip = decodeOgg(readBytes((scratch.path() / entry.clip).string()));
        ASSERT_TRUE(clip.has_value());
        // Lead-in, then four beats of 0.4 s (1.6 s), then the ringing tail; the last note is held
        // to the end of the fourth beat.
        EXPECT_NEAR(clip->seconds(), Melody::LEAD_IN_SECONDS + 4 * 0.4 + PianoSynth::TAIL_SECONDS, 0.01);
        EXPECT_TRUE(readPng(readBytes((scratch.path() / entry.icon).string())).chunksIntact);
    }
    const auto catalogue = Jsondata::Parse(readBytes((scratch.path() / DemoContent::CATALOGUE_FILE).string()));
    ASSERT_TRUE(catalogue.ok()) << catalogue.error().message;
    EXPECT_EQ(catalogue->variable.SongsOrder, "7,8");
    // Both songs carry the same price, yet only the first given is expected to be unlocked.
    EXPECT_EQ(catalogue->variable.SongsUnlocked, "7");
    ASSERT_EQ(catalogue->data.size(), 2u);
    EXPECT_EQ(catalogue->data[1].UID, "8");
    EXPECT_EQ(catalogue->data[1].EditData.Json, readBytes((scratch.path() / index->songs[1].chart).string()))
        << "the catalogue carries each song's chart text";
    for (const auto& file : std::filesystem::recursive_directory_iterator(scratch.path()))
        EXPECT_NE(file.path().extension(), ".partial") << file.path();
}

TEST(DemoContent, ClipDecodesToTheSoundTitledAfterTheSongTheSameOnEveryRun) {
    const Melody melody = tinySong("7");
    const SampleBuffer sound = PianoSynth::render(melody.allNotes());
    const auto bytes = DemoContent::encodeClip(sound, melody);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    const auto decoded = decodeOgg(*bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->rate, PianoSynth::SAMPLE_RATE);
    EXPECT_EQ(decoded->comments, (std::vector<std::string>{"TITLE=Tiny", "ARTIST=Traditional"}));
    // Decoded samples are interleaved, left at 2 * i and right at 2 * i + 1, so there are twice as
    // many as frames. The loop below relies on this size to stay within the vector.
    ASSERT_EQ(decoded->samples.size(), 2 * sound.frames());
    EXPECT_LE(decoded->peak(), 1.0f);
    // Vorbis is lossy, so the samples cannot be compared for equality; the energy of the
    // difference is weighed against the energy of the sound. As the comparison is strict, a silent
    // render fails too: 0 is not less than 0.
    double error = 0, signal = 0;
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        const double l = sound.left[i], r = sound.right[i];
        error += std::pow(decoded->samples[2 * i] - l, 2) + std::pow(decoded->samples[2 * i + 1] - r, 2);
        signal += l * l + r * r;
    }
    EXPECT_LT(error, 0.01 * signal);  // better than 20 dB signal to noise
    EXPECT_EQ(DemoContent::encodeClip(sound, melody).value(), *bytes);
    // Title and artist are equal for both songs, so only the UID can make the bytes differ.
    EXPECT_NE(DemoContent::encodeClip(sound, tinySong("8")).value(), *bytes) << "each song's stream has its own serial";
}

TEST(DemoContent, ClipRefusesChannelsOfDifferentLengths) {
    SampleBuffer sound;
    sound.left.assign(100, 0.0f);
    sound.right.assign(99, 0.0f);
    const auto bytes = DemoContent::encodeClip(sound, tinySong("7"));
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error().message, "the two channels differ in length");
}

TEST(DemoContent, RefusesBadIdentifiersAndUnwritableFoldersWithoutAnIndex) {
    const ScratchFolder scratch{"demosongs"};
    struct Case {
        std::vector<Melody> songs;
        std::filesystem::path folder;
        std::string says;
    };
    // Opening a directory for writing as a file fails even for root, which a folder with its write
    // permission removed would not ensure.
    std::filesystem::create_directories(scratch.path() / "e" / "Chart" / "5.json");  // a folder where the chart goes
    std::ofstream(scratch.path() / "plain-file") << "not a folder";
    // The first three cases fail on the identifiers, the last two on the file system. Each has a
    // folder of its own, so an index found there can only come from that case. Songs are named by
    // position from 0 in the message about a shared UID.
    const std::vector<Case> cases = {
        {{tinySong("12a")}, scratch.path() / "a", "the UID \"12a\" is not a string of digits"},
        {{tinySong("")}, scratch.path() / "b", "the UID \"\" is not a string of digits"},
        {{tinySong("5"), tinySong("5")}, scratch.path() / "c", "songs 0 and 1 share the UID \"5\""},
        {{tinySong("5")}, scratch.path() / "plain-file" / "d", "cannot create the folder " + (scratch.path() / "plain-file" / "d").string()},
        {{tinySong("5")}, scratch.path() / "e", "cannot write " + (scratch.path() / "e" / "Chart" / "5.json").string()},
    };
    for (const Case& c : cases) {
        const auto result = DemoContent::write(c.folder, c.songs);
        ASSERT_FALSE(result.ok()) << c.says;
        // Looks for the expected words anywhere in the message, which leaves room for more detail
        // around them.
        EXPECT_NE(result.error().message.find(c.says), std::string::npos) << result.error().message;
        // For the folder below plain-file, exists() gives false rather than throwing, since a path
        // that leads through a regular file counts as not found.
        EXPECT_FALSE(std::filesystem::exists(c.folder / DemoContent::INDEX_FILE));
    }
    // Runs once after all the cases and walks the whole scratch folder, so a temporary file left
    // by any of the failed writes is caught, wherever it lies.
    for (const auto& file : std::filesystem::recursive_directory_iterator(scratch.path()))
        EXPECT_NE(file.path().extension(), ".partial") << file.path();
}

}  // namespace
