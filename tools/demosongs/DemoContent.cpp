#include "tools/demosongs/DemoContent.h"

#include "engine/json/JsonWriter.h"
#include "tools/demosongs/ChartBuilder.h"
#include "tools/demosongs/IconPainter.h"
#include "tools/demosongs/OggVorbisEncoder.h"
#include "tools/demosongs/PianoSynth.h"
#include "tools/demosongs/PngWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace quartet::demosongs {

namespace {

constexpr const char* FOLDERS[] = {"Chart", "Clip", "Icon"};

// Writes beside the target and renames over it, so a reader never sees half a file.
engine::Result<void> writeWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        errno = 0;
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            const std::string reason = errno ? std::strerror(errno) : "the write failed";
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return engine::Error{"cannot write " + path.string() + ": " + reason};
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return engine::Error{"cannot write " + path.string() + ": " + error.message()};
    }
    return {};
}

engine::Result<void> makeFolders(const std::filesystem::path& folder) {
    for (const char* name : FOLDERS) {
        std::error_code error;
        std::filesystem::create_directories(folder / name, error);
        if (error) return engine::Error{"cannot create the folder " + (folder / name).string() + ": " + error.message()};
    }
    return {};
}

int serialOf(const Melody& melody) {
    int serial = 0;
    for (char c : melody.UID) serial = serial * 31 + static_cast<unsigned char>(c);
    return serial;
}

}  // namespace

DemoSongEntry DemoContent::entryFor(const Melody& melody) {
    return {melody.UID,
            melody.songName,
            melody.artistName,
            "Chart/" + melody.UID + ".json",
            "Clip/" + melody.UID + ".ogg",
            "Icon/" + melody.UID + ".png"};
}

engine::Result<void> DemoContent::writeSong(const std::filesystem::path& folder, const Melody& melody) {
    if (auto made = makeFolders(folder); !made) return made;
    const DemoSongEntry entry = entryFor(melody);

    const BuiltChart chart = ChartBuilder::build(melody);
    if (auto written = writeWhole(folder / entry.chart, engine::writeJson(chart.song)); !written) return written;

    const SampleBuffer sound = PianoSynth::render(melody.allNotes());
    const engine::Result<std::string> clip =
        OggVorbisEncoder::encode(sound, {melody.songName, melody.artistName}, serialOf(melody));
    if (!clip) return engine::Error{entry.clip + ": " + clip.error().message};
    if (auto written = writeWhole(folder / entry.clip, *clip); !written) return written;

    const engine::Result<std::string> icon = PngWriter::encode(IconPainter::paint(melody.icon));
    if (!icon) return engine::Error{entry.icon + ": " + icon.error().message};
    return writeWhole(folder / entry.icon, *icon);
}

engine::Result<DemoIndex> DemoContent::write(const std::filesystem::path& folder, const std::vector<Melody>& melodies) {
    // Identifiers become file names: digits only, one song each.
    for (std::size_t i = 0; i < melodies.size(); ++i) {
        const std::string& id = melodies[i].UID;
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
            return engine::Error{"song " + std::to_string(i) + " (" + melodies[i].songName + "): the UID \"" + id +
                                 "\" is not a string of digits"};
        for (std::size_t j = 0; j < i; ++j)
            if (melodies[j].UID == id)
                return engine::Error{"songs " + std::to_string(j) + " and " + std::to_string(i) + " share the UID \"" + id + "\""};
    }
    if (auto made = makeFolders(folder); !made) return made.error();
    std::vector<engine::Result<void>> results(melodies.size());
    {
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i < melodies.size(); ++i)
            workers.emplace_back([&, i] { results[i] = writeSong(folder, melodies[i]); });
    }
    DemoIndex index;
    for (std::size_t i = 0; i < melodies.size(); ++i) {
        if (!results[i]) return results[i].error();
        index.songs.push_back(entryFor(melodies[i]));
    }
    if (auto written = writeWhole(folder / INDEX_FILE, engine::writeJson(index)); !written) return written.error();
    return index;
}

}  // namespace quartet::demosongs
