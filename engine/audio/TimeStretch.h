#pragma once
// Plays a sound at another speed without moving its pitch: waveform-similarity overlap-add. The
// output is made of grains of the input (about 46 ms, Hann-windowed, half overlapping); grain k
// is taken near k × hop × speed in the input, at the offset within a small tolerance whose start
// best matches how the previous grain's input went on, so the grains join without beating. The
// input is pushed in order, one frame at a time, and only what later grains may still read is
// kept; the output is pulled a frame at a time, at the input's rate. Buffers are sized when made,
// so pushing and pulling never allocate (the mixer does both on the audio thread).
#include <cstddef>
#include <vector>

namespace quartet::engine {

class TimeStretch {
public:
    /// A stretch for input of one or two channels at a rate (frames a second), which sets the grain's length.
    TimeStretch(int channels, int frequency);

    /// Starts again at an input frame, at a speed (clamped to 0.25..4; 1 copies the input through the grains).
    void reset(std::size_t inputFrame, double speed);
    /// The input frame push() takes next.
    std::size_t nextInputFrame() const { return inputEnd_; }
    /// True while pull() cannot make its next frame without more input.
    bool wantsInput() const;
    /// Takes the next input frame (channels floats).
    void push(const float* frame);
    /// The input has ended: the last grains are made of what there was, and silence after it.
    void endInput();
    /// Writes the next output frame (channels floats); false when input is wanted first, or when the output has ended.
    bool pull(float* frame);
    /// True once the ended input has been played out.
    bool ended() const;
    /// Where in the input the output has come to: the start plus the frames pulled × the speed.
    double inputPosition() const { return static_cast<double>(start_) + static_cast<double>(pulled_) * speed_; }
    /// The grain's length in frames.
    std::size_t grainFrames() const { return grain_; }

private:
    bool makeHop();
    std::size_t bestStart(std::size_t nominal, std::size_t target) const;
    float monoAt(std::size_t frame) const;
    void sampleAt(std::size_t frame, int channel, float& into) const;
    void dropBefore(std::size_t frame);

    int channels_;
    std::size_t grain_;      // N: frames of one grain
    std::size_t hop_;        // N / 2: output frames between grains
    std::size_t tolerance_;  // how far a grain may move from its nominal place, each way
    std::size_t match_;      // frames compared when choosing where a grain starts
    std::vector<float> window_;
    double speed_ = 1;
    std::size_t start_ = 0;  // the input frame the output began at
    std::size_t hops_ = 0;   // grains placed since the start
    std::size_t lastGrain_ = 0;
    std::vector<float> input_;  // the input kept, interleaved, from inputFirst_ to inputEnd_
    std::size_t inputFirst_ = 0;
    std::size_t inputEnd_ = 0;
    bool inputEnded_ = false;
    std::vector<float> sum_;  // N frames of overlap-added grains; the first hop_ of them are finished
    std::size_t ready_ = 0;   // finished frames not yet pulled, at the front of sum_
    std::size_t readAt_ = 0;
    std::size_t pulled_ = 0;
    bool drained_ = false;
};

}  // namespace quartet::engine
