#pragma once
// What starts at an onset, from the kept spectra around it: the rise of the attack (the spectrum
// just after the start less the one just before), the part of that rise that still sounds 40 to
// 120 ms later, the notes whose partials make up that lasting part, and how long they ring.
// A drum hit rises and is gone, or lasts as noise outside any note's partials: its tonality is low.
#include "engine/audio/MusicAnalysis.h"
#include "engine/audio/SpectrumHistory.h"

namespace quartet::engine {

class NoteMeasure {
public:
    /// Notes looked for, as MIDI note numbers (C2 to C7).
    static constexpr int LOWEST_PITCH = 36;
    static constexpr int HIGHEST_PITCH = 96;
    /// Bins below this carry the kick drum and the hum of the room, not what tells notes apart.
    static constexpr double LOWEST_HZ = 120;
    /// A further note counts when its partials are at least this share of the strongest note's.
    static constexpr float VOICE_SHARE = 0.25f;
    /// A note has faded once its partials have fallen this many dB below their level after the attack.
    static constexpr float FADED_DB = 15;
    /// Longest ring measured.
    static constexpr double LONGEST_SUSTAIN_SECONDS = 10;

    /// Fills the tonality, pitch, voices, sustain and loudness of an onset at `onset.seconds`; the
    /// next onset (or the end of the sound) bounds what is taken as its own. frameSeconds is the
    /// length of the window each kept spectrum was taken over.
    static void measure(const SpectrumHistory& spectra, double frameSeconds, double nextSeconds, Onset& onset);
};

}  // namespace quartet::engine
