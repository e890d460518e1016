/*
 * Turns mono samples, given in blocks of any length, into timed onsets with tempo and sections.
 * Samples collect into overlapping windows, and each full window yields a spectrum whose rise over
 * the last few frames extends the onset function. Peaks in that function are timed while sound
 * still arrives, but onsets are picked only once the sound has ended, since picking reads the
 * whole function. The calls therefore run feed, then end, then measure in portions; finish does
 * whatever of the last two is still to do and gives the result.
 */
#include "engine/audio/OnsetDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NoteMeasure.h"
#include "engine/audio/OnsetPicker.h"
#include "engine/audio/SectionFinder.h"
#include "engine/audio/TempoEstimator.h"

namespace quartet::engine {

namespace {

// Doubles from 64 until the window spans FRAME_SECONDS: a need of 1500 samples gives 2048.
int frameSizeFor(int rate) {
    int size = 64;
    while (size < OnsetDetector::FRAME_SECONDS * rate) size *= 2;
    return size;
}

// The floor makes silence -120 dB rather than minus infinity.
double decibels(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-6)); }

}  // namespace

OnsetDetector::OnsetDetector(int sampleRate)
    : rate_(std::max(sampleRate, 1)), hop_(frameSizeFor(rate_) / HOPS_PER_FRAME), spectrum_(frameSizeFor(rate_)),
      lowestBin_(std::max(1, static_cast<int>(std::ceil(LOWEST_HZ * spectrum_.size() / rate_)))),
      highestBin_(std::min(spectrum_.bins() - 2, static_cast<int>(HIGHEST_HZ * spectrum_.size() / rate_))),
      peakRadius_(std::max(1, static_cast<int>(std::lround(OnsetPicker::MIN_SPACING_SECONDS * rate_ / hop_)))),
      frame_(static_cast<std::size_t>(spectrum_.size()), 0.0f),
      // Frame 0 is centred on the first sample: half a frame of silence comes before it.
      filled_(static_cast<std::size_t>(spectrum_.size() / 2)), magnitudes_(static_cast<std::size_t>(highestBin_ + 2), 0.0f),
      reference_(magnitudes_.size(), 0.0f), placer_(highestBin_ - lowestBin_ + 1, HOPS_PER_FRAME / 2, static_cast<double>(hop_) / rate_) {
    // At least one remembered frame, because the ring index is taken modulo this count. The ring
    // starts as zeros, so the first frame's whole level counts as rise.
    const int memory = std::max(1, static_cast<int>(std::lround(MEMORY_SECONDS * rate_ / hop_)));
    recent_.assign(static_cast<std::size_t>(memory), magnitudes_);
    const double binHz = static_cast<double>(rate_) / spectrum_.size();
    kept_.bins = std::min(static_cast<int>(magnitudes_.size()), static_cast<int>(KEPT_HZ / binHz) + 1);
    kept_.binHz = binHz;
    kept_.framesPerSecond = static_cast<double>(rate_) / (hop_ * KEPT_EVERY);
}

void OnsetDetector::feed(std::span<const float> mono) {
    for (float sample : mono) {
        peak_ = std::max(peak_, std::abs(sample));
        frame_[filled_++] = sample;
        // processFrame lowers filled_ again, so after the first window one more is complete every
        // hop_ samples, however the input is split.
        if (filled_ == frame_.size()) processFrame();
    }
    fed_ += mono.size();
}

// The order matters: riseOverRecent fills the reference_ that the placer reads, and must run
// before rememberFrame, or the frame would be compared with itself and never rise.
void OnsetDetector::processFrame() {
    spectrum_.magnitudes(frame_, magnitudes_);
    function_.push_back(riseOverRecent());
    const auto bins = static_cast<std::size_t>(highestBin_ - lowestBin_ + 1);
    placer_.push(std::span<const float>(magnitudes_).subspan(static_cast<std::size_t>(lowestBin_), bins),
                 std::span<const float>(reference_).subspan(static_cast<std::size_t>(lowestBin_), bins));
    rememberFrame();
    placeFinishedPeak();
    if ((function_.size() - 1) % KEPT_EVERY == 0) keepSpectrum();
    std::copy(frame_.begin() + hop_, frame_.end(), frame_.begin());
    filled_ = frame_.size() - static_cast<std::size_t>(hop_);
}

// A bin rises when it exceeds what it and its neighbours were in the last frames: a partial that
// wavers by a bin is not a new note, nor is the room's echo of one that has just sounded.
float OnsetDetector::riseOverRecent() {
    std::fill(reference_.begin(), reference_.end(), 0.0f);
    for (const std::vector<float>& frame : recent_)
        for (int k = lowestBin_; k <= highestBin_; ++k) {
            const auto i = static_cast<std::size_t>(k);
            reference_[i] = std::max(reference_[i], frame[i]);
        }
    float rise = 0, level = 0;
    for (int k = lowestBin_; k <= highestBin_; ++k) {
        const auto i = static_cast<std::size_t>(k);
        rise += std::max(0.0f, magnitudes_[i] - reference_[i]);
        level += magnitudes_[i];
    }
    // One level per frame keeps level_ in step with function_, as the picker is given both.
    level_.push_back(level);
    return rise;
}

void OnsetDetector::rememberFrame() {
    std::vector<float>& oldest = recent_[recentNext_];
    for (int k = lowestBin_; k <= highestBin_; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Storing the largest of three bins does the widening once per frame. A partial of 5 in
        // bin 40 is remembered as 5 in bins 39 to 41, so moving to bin 41 gives no rise. The
        // limits on lowestBin_ and highestBin_ keep both neighbours inside the array.
        oldest[i] = std::max({magnitudes_[i - 1], magnitudes_[i], magnitudes_[i + 1]});
    }
    recentNext_ = (recentNext_ + 1) % recent_.size();
}

// The frame peakRadius_ back now has all its neighbours: if it is a peak, it is placed while the
// frames around it are kept.
void OnsetDetector::placeFinishedPeak() {
    // With a radius of 3 and ten frames so far, this tests frame 6, whose neighbours run from 3 to
    // 9. Frames come in rising order, which leaves placed_ sorted for the search in placedSeconds.
    const int frame = static_cast<int>(function_.size()) - 1 - peakRadius_;
    if (frame >= 0 && OnsetPicker::isPeak(function_, frame, peakRadius_))
        placed_.emplace_back(frame, placer_.place(frame, roughSecondsOf(frame)));
}

// The peak's frame moved by a parabola through it and its neighbours: within a hop of the attack.
double OnsetDetector::roughSecondsOf(int frame) const {
    double shift = 0;
    const auto i = static_cast<std::size_t>(frame);
    if (frame > 0 && i + 1 < function_.size()) {
        const double before = function_[i - 1], at = function_[i], after = function_[i + 1];
        const double curve = before - 2 * at + after;
        // Values 2, 6, 4 give a curve of -6 and a shift of 0.17 frames towards the larger
        // neighbour. A flat or hollow curve has no top, so the frame stays unshifted.
        if (curve < 0) shift = std::clamp(0.5 * (before - after) / curve, -0.5, 0.5);
    }
    return (frame + shift) * hop_ / rate_;
}

void OnsetDetector::keepSpectrum() {
    kept_.magnitudes.insert(kept_.magnitudes.end(), magnitudes_.begin(), magnitudes_.begin() + kept_.bins);
}

double OnsetDetector::placedSeconds(int frame) const {
    // The very low time sorts before any real one, so the search lands on the frame's own entry.
    // Peaks too near the end to have been placed fall back to the rough time.
    const auto it = std::lower_bound(placed_.begin(), placed_.end(), std::pair<int, double>(frame, -1e300));
    if (it != placed_.end() && it->first == frame) return it->second;
    return roughSecondsOf(frame);
}

void OnsetDetector::pickOnsets() {
    for (const PickedFrame& pick : OnsetPicker::pick(function_, level_, static_cast<double>(rate_) / hop_)) {
        Onset onset;
        onset.seconds = placedSeconds(pick.frame);
        onset.strength = pick.strength;
        // Keeps found_ strictly rising in time, so each onset's successor can bound its
        // measurement.
        if (!found_.empty() && onset.seconds <= found_.back().seconds) continue;  // two peaks placed on one attack
        found_.push_back(onset);
    }
}

void OnsetDetector::end() {
    if (ended_) return;
    // Half a frame of silence after the end centres the last frames on the last samples.
    const std::size_t fedBefore = fed_;
    // The extra hop carries the last frame's centre past the final sample wherever the sound stops
    // within a hop.
    const std::vector<float> tail(static_cast<std::size_t>(spectrum_.size() / 2 + hop_), 0.0f);
    feed(tail);
    // The padding is not part of the sound's length.
    fed_ = fedBefore;
    ended_ = true;
    pickOnsets();
}

// Measures up to count further onsets and tells whether some remain; measured_ holds the place
// between calls. Before end has run there are none to measure.
bool OnsetDetector::measure(std::size_t count) {
    const double frameSeconds = static_cast<double>(spectrum_.size()) / rate_;
    for (; count > 0 && measured_ < found_.size(); --count, ++measured_) {
        const double next = measured_ + 1 < found_.size() ? found_[measured_ + 1].seconds : seconds();
        NoteMeasure::measure(kept_, frameSeconds, next, found_[measured_]);
    }
    return measured_ < found_.size();
}

MusicAnalysis OnsetDetector::finish() {
    end();
    while (measure(found_.size())) {}
    MusicAnalysis analysis;
    analysis.seconds = seconds();
    analysis.peakLevel = decibels(peak_);
    analysis.onsets = std::move(found_);
    // Only after measuring, which fills in loudness; until then quiet onsets still bound the ring
    // of those before them.
    std::erase_if(analysis.onsets, [](const Onset& o) { return o.loudness < QUIETEST_DB; });
    const TempoEstimate tempo = TempoEstimator::estimate(function_, static_cast<double>(rate_) / hop_);
    analysis.beatsPerMinute = tempo.beatsPerMinute;
    analysis.beats = tempo.beats;
    if (!analysis.onsets.empty())
        analysis.sections = SectionFinder::find(kept_, analysis.beats, analysis.onsets.front().seconds, analysis.onsets.back().seconds);
    return analysis;
}

}  // namespace quartet::engine
