#pragma once
// The demo songs as the onset benchmarks hear them: each song's music decoded from the song
// maker's folder the build writes, to mono, with its true onsets (every note of the tune and of the
// accompaniment, from the same written notes the music was synthesised from), its written tempo,
// and the same music with background noise or with a drum kit mixed in.
#include <string>
#include <vector>

#include "tools/demosongs/Melody.h"

namespace quartet::bench {

struct DemoRecording {
    std::string UID;
    std::string name;
    double writtenBpm = 0;
    int sampleRate = 0;
    std::vector<float> samples;  // mono
    std::vector<double> onsets;  // seconds, ascending, one per distinct start
    std::vector<double> beats;   // the written beats while the music plays
};

class DemoRecordings {
public:
    /// White noise this many dB below the music's level.
    static constexpr double NOISE_SNR_DB = 20;
    /// The drum kit as loud as the music (its level over the music's, dB).
    static constexpr double DRUMS_DB = 0;

    /// Every demo song, clean; empty with a reason in `failure` when a song's music cannot be read.
    static std::vector<DemoRecording> clean(std::string& failure);
    /// The same music with white noise at NOISE_SNR_DB below its level.
    static DemoRecording withNoise(const DemoRecording& clean);
    /// The same music with a kick on every other beat, a snare on the beats between and a hi-hat
    /// on every half beat, DRUMS_DB over the music's level. Its onsets stay the notes' alone.
    static DemoRecording withPercussion(const DemoRecording& clean);
};

}  // namespace quartet::bench
