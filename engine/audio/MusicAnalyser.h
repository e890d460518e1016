#pragma once
// Analyses a song's clip for its onsets, tempo and sections a slice at a time, so a caller on the
// main thread can spread the work over frames and show its progress: each advance decodes and
// analyses at most the frames it is given, and once the clip is read, ends it, then measures a batch
// of its onsets, each a step of a few milliseconds; what finish does after them (the tempo and the
// sections) is as short. A clip too long to chart is refused before any work, and one that holds no
// music (silence, or no onset anywhere) when the work ends.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicAnalysis.h"
#include "engine/audio/OnsetDetector.h"
#include "engine/core/Result.h"

namespace quartet::engine {

class MusicAnalyser {
public:
    /// The longest song analysed, in seconds (ten minutes); longer ones are refused.
    static constexpr double MAX_SECONDS = 600;
    /// A song whose loudest sample stays below this, dB of full scale, is silent.
    static constexpr double SILENT_DB = -60;
    /// Frames decoded at a time within an advance.
    static constexpr std::size_t BLOCK_FRAMES = 4096;
    /// Onsets measured in one advance once the clip is read.
    static constexpr std::size_t ONSETS_PER_ADVANCE = 100;
    /// The share of the progress that reading the clip makes; ending it and measuring its onsets make the rest.
    static constexpr double READING_SHARE = 0.9;

    /// Prepares the analysis of a clip (streamed or of samples); refuses an empty clip, one longer
    /// than MAX_SECONDS and a streamed one whose decoder cannot be opened, naming the clip.
    static Result<std::unique_ptr<MusicAnalyser>> open(AudioClipPtr clip);

    /// Decodes and analyses up to `frames` more sample frames, or once the clip is read does the
    /// next step of its end; false once nothing is left for finish but the short last step (also
    /// when decoding failed, which finish reports).
    bool advance(std::size_t frames);
    /// The share of the clip analysed so far, 0 to 1.
    double progress() const;
    /// The analysis, once advance has returned false; an error names the clip and what was wrong
    /// (its decoding failed, it is silent, no note starts in it).
    Result<MusicAnalysis> finish();

    /// The whole analysis at once, for tools.
    static Result<MusicAnalysis> analyse(AudioClipPtr clip);

private:
    MusicAnalyser(AudioClipPtr clip, std::unique_ptr<AudioStream> stream);
    std::size_t readBlock(std::size_t frames);

    AudioClipPtr clip_;
    std::unique_ptr<AudioStream> stream_;  // null for a clip of samples
    OnsetDetector detector_;
    std::size_t read_ = 0;
    bool failed_ = false;
    bool measuring_ = false;  // the clip is read and its end begun
    std::vector<float> interleaved_;
    std::vector<float> mono_;
};

}  // namespace quartet::engine
