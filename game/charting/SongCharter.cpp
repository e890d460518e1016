/*
 * Wraps a music analyser: open creates it, repeated advance calls feed it, and finish turns its
 * analysis into a chart. Errors from either stage go back to the caller unchanged.
 */
#include "game/charting/SongCharter.h"

#include "game/charting/ChartMaker.h"

namespace quartet {

engine::Result<std::unique_ptr<SongCharter>> SongCharter::open(engine::AudioClipPtr clip, ChartLevel level, std::string songName) {
    engine::Result<std::unique_ptr<engine::MusicAnalyser>> analyser = engine::MusicAnalyser::open(std::move(clip));
    if (!analyser) return analyser.error();
    return std::unique_ptr<SongCharter>(new SongCharter(std::move(*analyser), level, std::move(songName)));
}

engine::Result<SongData> SongCharter::finish() {
    engine::Result<engine::MusicAnalysis> analysis = analyser_->finish();
    if (!analysis) return analysis.error();
    // Stored before the chart is made, so analysis() still has it when ChartMaker returns an
    // error.
    analysis_ = std::move(*analysis);
    return ChartMaker::make(analysis_, level_, songName_);
}

engine::Result<SongData> SongCharter::chart(engine::AudioClipPtr clip, ChartLevel level, std::string songName) {
    engine::Result<std::unique_ptr<SongCharter>> charter = open(std::move(clip), level, std::move(songName));
    if (!charter) return charter.error();
    // Runs the analyser to its end, as finish requires.
    while ((*charter)->advance()) {}
    return (*charter)->finish();
}

}  // namespace quartet
