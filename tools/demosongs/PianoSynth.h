#pragma once
// A piano-like voice built from sine partials: slightly stretched overtones as in a real string,
// two strings a hair apart per note, a fast hammer attack, a two-stage decay, dampers at key release,
// a gentle room, and the whole mix scaled to a safe peak.
#include "tools/demosongs/Note.h"
#include "tools/demosongs/SampleBuffer.h"

#include <vector>

namespace quartet::demosongs {

class PianoSynth {
public:
    /// The rate of the engine's mixer, so songs play without resampling.
    static constexpr int SAMPLE_RATE = 48000;
    /// Seconds after the last key is released while the strings and the room ring out.
    static constexpr double TAIL_SECONDS = 1.5;
    /// The loudest sample of a rendered song, a little under full scale to leave the encoder room.
    static constexpr float PEAK = 0.85f;

    /// The notes played in stereo; the result starts at time 0 and ends TAIL_SECONDS after the last release.
    static SampleBuffer render(const std::vector<TimedNote>& notes, int sampleRate = SAMPLE_RATE);
};

}  // namespace quartet::demosongs
