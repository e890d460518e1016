/*
 * Takes a music file through decoding, charting and checking, and returns the chart's JSON text
 * with a summary line. Each step passes its error on, and the text is returned only once
 * ChartChecker has nothing to say about it.
 */
#include "tools/songdb/MusicCharter.h"

#include <fmt/format.h>

#include <map>

#include "engine/audio/OggVorbis.h"
#include "engine/json/JsonWriter.h"
#include "game/charting/SongCharter.h"
#include "tools/songdb/ChartChecker.h"

namespace quartet::songdb {

namespace {

std::string summaryOf(const SongData& chart, double beatsPerMinute) {
    int longTiles = 0, pairs = 0;
    std::map<float, int> atTime;
    for (const TileData& tile : chart.tileData) {
        longTiles += tile.tileCount > 1 ? 1 : 0;
        // Counts a time once, when its second tile turns up, so three tiles at one time are still
        // one pair. Times must be equal to the bit to count as the same.
        if (++atTime[tile.time] == 2) ++pairs;
    }
    return fmt::format("{}, {:.1f} beats a minute: {} tiles, {} long tiles, {} pairs, {} colour cues", chart.header.difficultyLevel,
                       beatsPerMinute, chart.tileData.size(), longTiles, pairs, chart.colorChange.size());
}

}  // namespace

engine::Result<MadeChart> MusicCharter::chart(const std::filesystem::path& music, ChartLevel level) {
    const engine::Result<engine::AudioClipPtr> clip = engine::loadOggVorbisFile(music);
    if (!clip) return clip.error();
    const double seconds = (*clip)->length();
    engine::Result<std::unique_ptr<SongCharter>> charter = SongCharter::open(*clip, level, music.stem().string());
    if (!charter) return charter.error();
    // The charter works in steps; finish() is asked for the chart only once advance() returns
    // false.
    while ((*charter)->advance()) {}
    const engine::Result<SongData> chart = (*charter)->finish();
    if (!chart) return engine::Error{fmt::format("{}: {}", music.string(), chart.error().message)};
    MadeChart made{engine::writeJson(*chart), summaryOf(*chart, (*charter)->analysis().beatsPerMinute)};
    // Checks the written text rather than the chart in memory, so what is checked is exactly what
    // the caller gets.
    const ChartReport report = ChartChecker::check(made.text, seconds);
    // A clean report can still carry warnings, and those turn the chart down too. Only the first
    // finding is reported.
    const std::vector<std::string>& findings = report.clean() ? report.warnings : report.problems;
    if (!findings.empty())
        return engine::Error{fmt::format("{}: the chart made of it does not check: {}", music.string(), findings.front())};
    return made;
}

}  // namespace quartet::songdb
