#pragma once
// Finds where notes start in mono sound fed to it a block at a time, and what the music around
// them is like. Each hop of a few milliseconds, a windowed frame's magnitude spectrum (KissFFT) is
// compared with the last 60 ms: the onset function is the sum, over the bins of 30 Hz to 6 kHz, of
// each bin's rise above the largest that it or its neighbours were in that time, on plain
// magnitudes (no whitening, no log compression, which would lift noise in quiet bins to the level
// of notes). Each of its peaks is placed within its hop as it passes; at the end the peaks above an
// adaptive threshold are the onsets, each measured for pitch, tonality and ring, and the tempo,
// beats and sections are found.
#include <span>
#include <utility>
#include <vector>

#include "engine/audio/AttackPlacer.h"
#include "engine/audio/MusicAnalysis.h"
#include "engine/audio/ShortTimeSpectrum.h"
#include "engine/audio/SpectrumHistory.h"

namespace quartet::engine {

class OnsetDetector {
public:
    /// Samples of sound analysed each frame, as seconds (rounded up to a power of two of samples).
    static constexpr double FRAME_SECONDS = 0.04;
    /// Hops per frame.
    static constexpr int HOPS_PER_FRAME = 8;
    /// A bin rises above the largest it was, or its neighbours were, within this many seconds before.
    static constexpr double MEMORY_SECONDS = 0.06;
    /// Bins summed by the onset function.
    static constexpr double LOWEST_HZ = 30;
    static constexpr double HIGHEST_HZ = 6000;
    /// Spectra kept for measuring notes: every this many hops, up to this frequency.
    static constexpr int KEPT_EVERY = 4;
    static constexpr double KEPT_HZ = 5000;
    /// An onset whose sound is quieter than this, dB of full scale, is not music.
    static constexpr float QUIETEST_DB = -70;

    /// A detector for sound at sampleRate frames a second.
    explicit OnsetDetector(int sampleRate);

    /// Analyses the next samples of the sound.
    void feed(std::span<const float> mono);
    /// Seconds of sound fed so far.
    double seconds() const { return static_cast<double>(fed_) / rate_; }

    // The end of the sound is worked in steps, each bounded, for callers that spread the work over
    // frames; finish() alone does them all.
    /// Ends the sound: its last frames are analysed and the onsets picked; no more may be fed.
    void end();
    /// Measures up to `count` more of the picked onsets (after end); false once all are measured.
    bool measure(std::size_t count);
    /// Onsets picked, and measured so far.
    std::size_t picked() const { return found_.size(); }
    std::size_t measured() const { return measured_; }
    /// Ends the sound if it is not ended, does what is left and returns what was found; the
    /// detector is spent afterwards.
    MusicAnalysis finish();

private:
    void processFrame();
    float riseOverRecent();
    void rememberFrame();
    void placeFinishedPeak();
    double roughSecondsOf(int frame) const;
    void keepSpectrum();
    double placedSeconds(int frame) const;
    void pickOnsets();

    int rate_;
    int hop_;
    ShortTimeSpectrum spectrum_;
    int lowestBin_;
    int highestBin_;
    int peakRadius_;            // frames on each side a peak of the onset function stands above
    std::vector<float> frame_;  // the samples of the frame being filled
    std::size_t filled_;        // samples of frame_ filled
    std::vector<float> magnitudes_;
    // The largest magnitude of each bin and its neighbours in each of the last frames, oldest
    // overwritten first, and their maximum: what the current frame is measured against.
    std::vector<std::vector<float>> recent_;
    std::size_t recentNext_ = 0;
    std::vector<float> reference_;
    std::vector<float> function_;  // the onset function, one value a hop
    std::vector<float> level_;     // the sum of the same bins' magnitudes, one value a hop
    AttackPlacer placer_;
    std::vector<std::pair<int, double>> placed_;  // each peak's frame and its start, ascending
    SpectrumHistory kept_;
    std::vector<Onset> found_;  // the onsets picked at the end, measured in order
    std::size_t measured_ = 0;
    bool ended_ = false;
    float peak_ = 0;
    std::size_t fed_ = 0;
};

}  // namespace quartet::engine
