#pragma once
// Interface sounds made by code as short clips of samples: soft attacks, gentle decays and quiet
// peaks, so they sit under the music without clicking or biting. Each is made once per engine and
// shared (InterfaceSounds keeps them); asked for while no engine exists, each ask makes one.
#include "engine/audio/AudioClip.h"

namespace quartet::engine {

class ToneGenerator {
public:
    /// The sample rate of every generated sound.
    static constexpr int FREQUENCY = 48000;

    /// A short round tap for buttons (about 50 ms).
    static AudioClipPtr click();
    /// A light, short tick for counters that run up fast (about 30 ms).
    static AudioClipPtr tick();
    /// A bright rising major arpeggio of bell tones for celebrations (about 1.4 s).
    static AudioClipPtr cheer();
    /// A metronome: a woodblock tick on each of `beats` beats, the first one beat in, every fourth
    /// one higher; it ends a beat after the last. Made once per tempo and length in each engine (kept
    /// by the engine current, so none outlives it), on the main thread.
    static AudioClipPtr clickTrack(double beatsPerMinute, int beats);

private:
    friend class InterfaceSounds;

    static AudioClipPtr makeClickTrack(double beatsPerMinute, int beats);
    static AudioClipPtr makeClick();
    static AudioClipPtr makeTick();
    static AudioClipPtr makeCheer();
};

}  // namespace quartet::engine
