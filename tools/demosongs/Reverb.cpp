#include "tools/demosongs/Reverb.h"

#include <array>
#include <cstddef>
#include <vector>

namespace quartet::demosongs {

namespace {

// Delays in milliseconds, chosen mutually prime in samples so the echoes do not pile up in step.
constexpr std::array<double, 6> COMB_MS = {29.7, 33.1, 35.9, 38.3, 41.9, 44.3};
constexpr std::array<double, 3> ALLPASS_MS = {11.3, 7.1, 4.3};
constexpr double SIDE_SPREAD_MS = 0.53;  // the right side's delays run this much longer
constexpr double PRE_DELAY_MS = 14;
constexpr float FEEDBACK = 0.80f;
constexpr float DAMPING = 0.35f;  // high frequencies die faster, as in a furnished room
constexpr float ALLPASS_GAIN = 0.5f;

std::size_t samplesOf(double ms, int rate) { return static_cast<std::size_t>(ms * rate / 1000.0) | 1u; }

class Comb {
public:
    explicit Comb(std::size_t length) : line_(length, 0.0f) {}
    float process(float in) {
        const float out = line_[pos_];
        low_ = out * (1 - DAMPING) + low_ * DAMPING;
        line_[pos_] = in + low_ * FEEDBACK;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float low_ = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : line_(length, 0.0f) {}
    float process(float in) {
        const float delayed = line_[pos_];
        line_[pos_] = in + delayed * ALLPASS_GAIN;
        pos_ = (pos_ + 1) % line_.size();
        return delayed - in * ALLPASS_GAIN;
    }

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
};

// One side of the room: the same structure, its own delays.
std::vector<float> room(const std::vector<float>& in, const std::vector<float>& other, int rate, double spreadMs) {
    std::vector<Comb> combs;
    for (double ms : COMB_MS) combs.emplace_back(samplesOf(ms + spreadMs, rate));
    std::vector<AllPass> passes;
    for (double ms : ALLPASS_MS) passes.emplace_back(samplesOf(ms + spreadMs, rate));
    const std::size_t preDelay = samplesOf(PRE_DELAY_MS, rate);
    std::vector<float> out(in.size(), 0.0f);
    const float inputGain = 0.5f / static_cast<float>(COMB_MS.size());
    for (std::size_t i = preDelay; i < in.size(); ++i) {
        // Mostly this side's sound, a little of the other: a real room blends them.
        const float feed = (0.8f * in[i - preDelay] + 0.2f * other[i - preDelay]) * inputGain;
        float sum = 0;
        for (Comb& c : combs) sum += c.process(feed);
        for (AllPass& p : passes) sum = p.process(sum);
        out[i] = sum;
    }
    return out;
}

}  // namespace

void Reverb::apply(SampleBuffer& sound) {
    const std::vector<float> wetLeft = room(sound.left, sound.right, sound.sampleRate, 0);
    const std::vector<float> wetRight = room(sound.right, sound.left, sound.sampleRate, SIDE_SPREAD_MS);
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        sound.left[i] += WET * wetLeft[i];
        sound.right[i] += WET * wetRight[i];
    }
}

}  // namespace quartet::demosongs
