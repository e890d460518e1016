#pragma once
// Makes a chart from a song's clip a slice at a time, for a caller on the main thread that shows
// its progress: each advance decodes and analyses a bounded number of sample frames, or measures a
// batch of the onsets found (about a millisecond of work here either way); finish estimates the
// tempo and sections and makes the chart, a few milliseconds more for a song of a few minutes.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/MusicAnalyser.h"
#include "engine/core/Result.h"
#include "game/board/SongData.h"
#include "game/charting/LevelRules.h"

namespace quartet {

class SongCharter {
public:
    /// Frames an advance decodes by default: a quarter of a second of music at 48 kHz.
    static constexpr std::size_t SLICE_FRAMES = 12000;

    /// Prepares the chart of a clip at a level, named songName; refuses what the analysis refuses
    /// before any work (an empty clip, one over ten minutes, one that cannot be decoded).
    static engine::Result<std::unique_ptr<SongCharter>> open(engine::AudioClipPtr clip, ChartLevel level, std::string songName);

    /// Works on up to `frames` more sample frames of the music; false once all of it is read.
    bool advance(std::size_t frames = SLICE_FRAMES) { return analyser_->advance(frames); }
    /// The share of the work done, 0 to 1.
    double progress() const { return analyser_->progress(); }
    /// The chart, once advance has returned false; an error says what was wrong with the music.
    engine::Result<SongData> finish();
    /// The analysis finish made the chart from (empty before).
    const engine::MusicAnalysis& analysis() const { return analysis_; }

    /// The whole chart at once, for tools.
    static engine::Result<SongData> chart(engine::AudioClipPtr clip, ChartLevel level, std::string songName);

private:
    SongCharter(std::unique_ptr<engine::MusicAnalyser> analyser, ChartLevel level, std::string songName)
        : analyser_(std::move(analyser)), level_(level), songName_(std::move(songName)) {}

    std::unique_ptr<engine::MusicAnalyser> analyser_;
    ChartLevel level_;
    std::string songName_;
    engine::MusicAnalysis analysis_;
};

}  // namespace quartet
