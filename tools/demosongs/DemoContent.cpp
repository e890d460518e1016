/*
 * Turns melodies into files on disk. The entry point checks every UID, makes the shared folders
 * and runs one thread per melody to write its chart, clip and icon. Once all threads have ended,
 * it copies those files into song maker folders if asked, then writes the catalogue and the index.
 * The relative paths come from one function, so the writer, the copier and the index agree on
 * them.
 */
#include "tools/demosongs/DemoContent.h"

#include "engine/audio/OggVorbisEncoder.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"
#include "tools/demosongs/ChartBuilder.h"
#include "tools/demosongs/IconPainter.h"
#include "tools/demosongs/PianoSynth.h"
#include "tools/demosongs/PngWriter.h"
#include "tools/songdb/SongFolder.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <thread>

namespace quartet::demosongs {

namespace {

// The path prefixes in entryFor repeat these names, so a change here must be made there too.
constexpr const char* FOLDERS[] = {"Chart", "Clip", "Icon"};
constexpr std::size_t CLIP_BLOCK_FRAMES = 4096;  // interleaved a block at a time, so a song's samples are never copied whole


// Existing folders count as success, so this can run once in write and again in each writeSong.
engine::Result<void> makeFolders(const std::filesystem::path& folder) {
    for (const char* name : FOLDERS) {
        std::error_code error;
        std::filesystem::create_directories(folder / name, error);
        if (error) return engine::Error{"cannot create the folder " + (folder / name).string() + ": " + error.message()};
    }
    return {};
}

// Reads the UID's bytes as digits in base 31: "1001" goes 49, 1567, 48625, 1507424.
int serialOf(const Melody& melody) {
    int serial = 0;
    for (char c : melody.UID) serial = serial * 31 + static_cast<unsigned char>(c);
    return serial;
}

}  // namespace

engine::Result<std::string> DemoContent::encodeClip(const SampleBuffer& sound, const Melody& melody) {
    // The loop below indexes both channels with a single frame count, so unequal lengths are
    // refused first.
    if (sound.right.size() != sound.left.size()) return engine::Error{"the two channels differ in length"};
    engine::OggVorbisOptions options;
    options.serial = serialOf(melody);
    options.comments = {{"TITLE", melody.songName}, {"ARTIST", melody.artistName}};
    auto encoder = engine::OggVorbisEncoder::create(sound.sampleRate, 2, options);
    if (!encoder) return encoder.error();
    std::vector<float> block;
    for (std::size_t at = 0; at < sound.frames(); at += CLIP_BLOCK_FRAMES) {
        // The last block may be shorter: 10000 frames go out as 4096, 4096 and 1808. Resizing to
        // exactly 2n keeps samples of the previous block out of it.
        const std::size_t n = std::min(CLIP_BLOCK_FRAMES, sound.frames() - at);
        block.resize(2 * n);
        for (std::size_t f = 0; f < n; ++f) {
            block[2 * f] = sound.left[at + f];
            block[2 * f + 1] = sound.right[at + f];
        }
        if (auto written = (*encoder)->write(block); !written) return written.error();
    }
    // The encoded bytes are collected only here, after the last block. An empty sound skips the
    // loop and still reaches this call.
    const std::vector<unsigned char> bytes = (*encoder)->finish();
    return std::string(bytes.begin(), bytes.end());
}

DemoSongEntry DemoContent::entryFor(const Melody& melody) {
    return {melody.UID,
            melody.songName,
            melody.artistName,
            "Chart/" + melody.UID + ".json",
            "Clip/" + melody.UID + ".ogg",
            "Icon/" + melody.UID + ".png"};
}

// Stops at the first failure and leaves the files already written. It writes only files named
// after this melody's UID, so calls for different UIDs can run at the same time.
engine::Result<void> DemoContent::writeSong(const std::filesystem::path& folder, const Melody& melody) {
    if (auto made = makeFolders(folder); !made) return made;
    const DemoSongEntry entry = entryFor(melody);

    const BuiltChart chart = ChartBuilder::build(melody);
    if (auto written = engine::replaceTextFile(folder / entry.chart, engine::writeJson(chart.song)); !written) return written;

    // The sound is rendered from the melody, not from the chart's notes, so a note that got no
    // tile does not change the clip.
    const SampleBuffer sound = PianoSynth::render(melody.allNotes());
    const engine::Result<std::string> clip = encodeClip(sound, melody);
    // The encoder's message names no file, so the path is put in front.
    if (!clip) return engine::Error{entry.clip + ": " + clip.error().message};
    if (auto written = engine::replaceTextFile(folder / entry.clip, *clip); !written) return written;

    const engine::Result<std::string> icon = PngWriter::encode(IconPainter::paint(melody.icon));
    if (!icon) return engine::Error{entry.icon + ": " + icon.error().message};
    return engine::replaceTextFile(folder / entry.icon, *icon);
}

songdb::SongInfo DemoContent::songInfoFor(const Melody& melody, int order) {
    return {melody.UID, melody.songName, melody.artistName, "en", order == 0, order};
}

// The song must already have been written under the folder, because its chart, clip and icon are
// copied from there. song.json is written last, after all three copies have succeeded.
engine::Result<void> DemoContent::writeSongFolder(const std::filesystem::path& songsFolder, const std::filesystem::path& folder,
                                                  const Melody& melody, int order) {
    const std::filesystem::path song = songsFolder / melody.UID;
    std::error_code error;
    std::filesystem::create_directories(song, error);
    if (error) return engine::Error{"cannot create the folder " + song.string() + ": " + error.message()};
    const DemoSongEntry entry = entryFor(melody);
    // The pairs hold references to the entry's strings, so the entry must outlive this array.
    const std::pair<const std::string&, const char*> copies[] = {
        {entry.chart, songdb::SongFolder::CHART_FILE}, {entry.clip, songdb::SongFolder::MUSIC_FILE}, {entry.icon, songdb::SongFolder::PNG_ICON_FILE}};
    for (const auto& [from, to] : copies) {
        const engine::Result<std::string> bytes = engine::readTextFile(folder / from);
        if (!bytes) return bytes.error();
        if (auto written = engine::replaceTextFile(song / to, *bytes); !written) return written;
    }
    return engine::replaceTextFile(song / songdb::SongFolder::INFO_FILE, engine::writeJson(songInfoFor(melody, order)));
}

Jsondata DemoContent::catalogueFor(const std::vector<Melody>& melodies) {
    Jsondata catalogue;
    catalogue.JsonVersion = "1.0";
    catalogue.Date = CATALOGUE_DATE;
    std::string order;
    for (const Melody& melody : melodies) {
        GameData song;
        song.SongName = melody.songName;
        song.ArtistName = melody.artistName;
        song.EditData.Author = "quartet-demosongs";
        // The chart goes in as JSON text inside a string field. It is built again from the melody,
        // so this function needs no files on disk.
        song.EditData.Json = engine::writeJson(ChartBuilder::build(melody).song);
        song.UID = melody.UID;
        catalogue.data.push_back(std::move(song));
        // The comma goes before every UID but the first, as in "1001,1002". No melodies give an
        // empty string.
        order += (order.empty() ? "" : ",") + melody.UID;
    }
    catalogue.variable.FinalList = order;
    catalogue.variable.ShowList = order;
    catalogue.variable.SongsOrder = order;
    catalogue.variable.SongsUnlocked = melodies.empty() ? std::string() : melodies.front().UID;
    return catalogue;
}

engine::Result<DemoIndex> DemoContent::write(const std::filesystem::path& folder, const std::vector<Melody>& melodies,
                                             const std::filesystem::path& songsFolder) {
    // Identifiers become file names: digits only, one song each.
    for (std::size_t i = 0; i < melodies.size(); ++i) {
        const std::string& id = melodies[i].UID;
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
            return engine::Error{"song " + std::to_string(i) + " (" + melodies[i].songName + "): the UID \"" + id +
                                 "\" is not a string of digits"};
        // Comparing with earlier songs only checks each pair once. A shared UID would have two
        // threads writing the same files.
        for (std::size_t j = 0; j < i; ++j)
            if (melodies[j].UID == id)
                return engine::Error{"songs " + std::to_string(j) + " and " + std::to_string(i) + " share the UID \"" + id + "\""};
    }
    if (auto made = makeFolders(folder); !made) return made.error();
    // Sized before the threads start, so each worker assigns its own slot without a lock and the
    // vector never reallocates under them.
    std::vector<engine::Result<void>> results(melodies.size());
    {
        // The inner block matters: leaving it destroys the jthreads, which joins them, so the
        // results are complete before they are read below.
        std::vector<std::jthread> workers;
        // The index is captured by value because the loop moves on while the worker runs.
        for (std::size_t i = 0; i < melodies.size(); ++i)
            workers.emplace_back([&, i] { results[i] = writeSong(folder, melodies[i]); });
    }
    DemoIndex index;
    for (std::size_t i = 0; i < melodies.size(); ++i) {
        // Failures are looked at in list order, so the song reported is the first in the list, not
        // the first to fail in time. Files of songs that succeeded stay.
        if (!results[i]) return results[i].error();
        index.songs.push_back(entryFor(melodies[i]));
    }
    // Runs after the join because it reads back the files the workers wrote.
    if (!songsFolder.empty())
        for (std::size_t i = 0; i < melodies.size(); ++i)
            if (auto written = writeSongFolder(songsFolder, folder, melodies[i], static_cast<int>(i)); !written) return written.error();
    if (auto written = engine::replaceTextFile(folder / CATALOGUE_FILE, catalogueFor(melodies).Write()); !written) return written.error();
    if (auto written = engine::replaceTextFile(folder / INDEX_FILE, engine::writeJson(index)); !written) return written.error();
    return index;
}

}  // namespace quartet::demosongs
