// quartet-demosongs: writes the demo songs (charts, Ogg Vorbis clips, icons and index.json) into a folder,
// and on request as a song maker's folder (one folder per song) for quartet-songdb.
#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <iostream>

#include "tools/demosongs/ChartBuilder.h"
#include "tools/demosongs/DemoContent.h"
#include "tools/demosongs/Songbook.h"

// Reads the command line, builds all songs in memory, hands them to DemoContent::write in a single
// call and then reports on each one. A failed write ends with the message on the error stream and
// status 1, before any report line appears.
int main(int argc, char** argv) {
    using namespace quartet::demosongs;
    CLI::App app{"quartet-demosongs: synthesises the demo songs with their charts and icons"};
    std::filesystem::path folder;
    std::filesystem::path songsFolder;
    bool quiet = false;
    app.add_option("OUTDIR", folder, "folder to write index.json, Chart/, Clip/ and Icon/ into")->required();
    app.add_option("--songs", songsFolder, "also write the songs as a song maker's folder for quartet-songdb, one folder per song");
    app.add_flag("--quiet", quiet, "report nothing but errors");
    // Returns from main by itself on a bad command line or a help request, so nothing below runs
    // without OUTDIR.
    CLI11_PARSE(app, argc, argv);

    const auto started = std::chrono::steady_clock::now();
    const std::vector<Melody> melodies = Songbook::all();
    const auto written = DemoContent::write(folder, melodies, songsFolder);
    if (!written) {
        std::cerr << "quartet-demosongs: " << written.error().message << '\n';
        return 1;
    }
    // Errors are already handled here, so quiet drops only the report.
    if (quiet) return 0;
    for (const Melody& melody : melodies) {
        // The chart is built again from the melody just to count its tiles; a tile counts as long
        // from a tileCount of 2.
        const BuiltChart chart = ChartBuilder::build(melody);
        int held = 0;
        for (const auto& tile : chart.song.tileData) held += tile.tileCount > 1 ? 1 : 0;
        std::cout << melody.UID << "  " << melody.songName << " (" << melody.artistName << "): " << chart.song.tileData.size() << " tiles, "
                  << held << " long, speed " << chart.song.speed << ", " << melody.difficultyLevel << '\n';
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::cout << "wrote " << written->songs.size() << " songs to " << folder.string() << " in " << took.count() << " s\n";
    return 0;
}
