#include "engine/audio/TimeStretch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quartet::engine {

namespace {

constexpr double GRAIN_SECONDS = 0.046;
constexpr double TOLERANCE_SECONDS = 0.008;
constexpr std::size_t SEARCH_STEP = 2;  // offsets tried, and frames compared, every other one
constexpr double MIN_SPEED = 0.25;
constexpr double MAX_SPEED = 4;

}  // namespace

TimeStretch::TimeStretch(int channels, int frequency)
    : channels_(channels == 2 ? 2 : 1),
      grain_(2 * std::max<std::size_t>(16, static_cast<std::size_t>(GRAIN_SECONDS * std::max(frequency, 1) / 2))), hop_(grain_ / 2),
      tolerance_(std::max<std::size_t>(2, static_cast<std::size_t>(TOLERANCE_SECONDS * std::max(frequency, 1)))), match_(hop_ / 2),
      window_(grain_) {
    for (std::size_t i = 0; i < grain_; ++i)
        window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(grain_)));
    // What a grain may read: from a tolerance before its nominal place to a grain and a tolerance
    // after the next one's, at the fastest speed.
    const auto most = static_cast<std::size_t>(MAX_SPEED * static_cast<double>(hop_)) + 2 * grain_ + 4 * tolerance_;
    input_.reserve(most * static_cast<std::size_t>(channels_));
    sum_.assign(grain_ * static_cast<std::size_t>(channels_), 0.0f);
    reset(0, 1);
}

void TimeStretch::reset(std::size_t inputFrame, double speed) {
    speed_ = std::clamp(speed, MIN_SPEED, MAX_SPEED);
    start_ = inputFirst_ = inputEnd_ = inputFrame;
    lastGrain_ = inputFrame;
    hops_ = ready_ = readAt_ = pulled_ = 0;
    inputEnded_ = drained_ = false;
    input_.clear();
    std::fill(sum_.begin(), sum_.end(), 0.0f);
}

// The next grain needs its own frames, and the frames it is compared with, before it can be placed.
bool TimeStretch::wantsInput() const {
    if (ready_ > 0 || inputEnded_) return false;
    const auto nominal = start_ + static_cast<std::size_t>(static_cast<double>(hops_ * hop_) * speed_);
    return inputEnd_ < std::max(nominal + tolerance_ + grain_, lastGrain_ + hop_ + match_);
}

void TimeStretch::push(const float* frame) {
    if (inputEnded_) return;
    // Never more than the grains can read is kept; should that ever fill, the oldest frame goes, so
    // the input always moves on and nothing grows on the audio thread.
    if (input_.size() + static_cast<std::size_t>(channels_) > input_.capacity()) dropBefore(inputFirst_ + 1);
    input_.insert(input_.end(), frame, frame + channels_);
    inputEnd_ += 1;
}

void TimeStretch::endInput() { inputEnded_ = true; }

bool TimeStretch::ended() const { return drained_; }

bool TimeStretch::pull(float* frame) {
    if (ready_ == 0 && !makeHop()) return false;
    const auto ch = static_cast<std::size_t>(channels_);
    std::copy_n(sum_.begin() + static_cast<std::ptrdiff_t>(readAt_ * ch), ch, frame);
    readAt_ += 1;
    ready_ -= 1;
    pulled_ += 1;
    return true;
}

// Adds the next grain to the sum where its start continues the last grain best, and hands over
// the first hop of the sum, which no later grain reaches.
bool TimeStretch::makeHop() {
    if (drained_ || wantsInput()) return false;
    const auto nominal = start_ + static_cast<std::size_t>(static_cast<double>(hops_ * hop_) * speed_);
    if (inputEnded_ && nominal >= inputEnd_ + hop_) {
        drained_ = true;
        return false;
    }
    const std::size_t at = hops_ == 0 ? nominal : bestStart(nominal, lastGrain_ + hop_);
    const auto ch = static_cast<std::size_t>(channels_);
    // The hop handed over last leaves the sum; its second half moves to the front.
    if (readAt_ > 0) {
        std::copy(sum_.begin() + static_cast<std::ptrdiff_t>(hop_ * ch), sum_.end(), sum_.begin());
        std::fill(sum_.begin() + static_cast<std::ptrdiff_t>(hop_ * ch), sum_.end(), 0.0f);
    }
    for (std::size_t i = 0; i < grain_; ++i)
        for (int c = 0; c < channels_; ++c) {
            float sample = 0;
            sampleAt(at + i, c, sample);
            sum_[i * ch + static_cast<std::size_t>(c)] += window_[i] * sample;
        }
    lastGrain_ = at;
    hops_ += 1;
    ready_ = hop_;
    readAt_ = 0;
    const auto next = start_ + static_cast<std::size_t>(static_cast<double>(hops_ * hop_) * speed_);
    dropBefore(std::min(next > tolerance_ ? next - tolerance_ : 0, lastGrain_ + hop_));
    return true;
}

// Where near its nominal place the grain starts: the offset whose frames look most like the
// frames that followed the last grain's (the largest cross-correlation of the channels' mean).
std::size_t TimeStretch::bestStart(std::size_t nominal, std::size_t target) const {
    const std::size_t low = std::max(nominal > tolerance_ ? nominal - tolerance_ : 0, inputFirst_);
    const std::size_t high = nominal + tolerance_;
    std::size_t best = nominal;
    double bestScore = -1e300;
    for (std::size_t candidate = low; candidate <= high; candidate += SEARCH_STEP) {
        double score = 0;
        for (std::size_t i = 0; i < match_; i += SEARCH_STEP) score += static_cast<double>(monoAt(candidate + i)) * monoAt(target + i);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

float TimeStretch::monoAt(std::size_t frame) const {
    float sum = 0;
    for (int c = 0; c < channels_; ++c) {
        float sample = 0;
        sampleAt(frame, c, sample);
        sum += sample;
    }
    return sum / static_cast<float>(channels_);
}

// Frames outside what is kept (before the start, after the end of the input) are silence.
void TimeStretch::sampleAt(std::size_t frame, int channel, float& into) const {
    if (frame < inputFirst_ || frame >= inputEnd_) return;
    into = input_[(frame - inputFirst_) * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
}

void TimeStretch::dropBefore(std::size_t frame) {
    if (frame <= inputFirst_) return;
    const std::size_t drop = std::min(frame, inputEnd_) - inputFirst_;
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(drop * static_cast<std::size_t>(channels_)));
    inputFirst_ += drop;
}

}  // namespace quartet::engine
