#pragma once
// A drum kit made by code, for mixing over the demo songs: a kick (a sine falling from 110 to
// 45 Hz with a click), a snare (band-limited noise over a 190 Hz body) and a closed hi-hat (noise
// above about 3 kHz), each with a fast decay. None of them is a note: a detector's drum hits that
// fall between the tune's onsets count against it.
#include <cstdint>
#include <vector>

namespace quartet::bench {

class DrumKit {
public:
    enum class Drum { Kick, Snare, HiHat };

    /// A kit at a sample rate; its noise comes from seed, so every run mixes the same sound.
    DrumKit(int sampleRate, std::uint32_t seed) : rate_(sampleRate), noise_(seed) {}

    /// Adds one hit of a drum at `seconds` into the track (which it does not lengthen).
    void hit(Drum drum, double seconds, float gain, std::vector<float>& track);

private:
    float white();

    int rate_;
    std::uint32_t noise_;
};

}  // namespace quartet::bench
