#pragma once
// A small stereo room: parallel damped comb filters into series all-pass filters, with slightly
// different delays per side so the tail spreads across the stereo field.
#include "tools/demosongs/SampleBuffer.h"

namespace quartet::demosongs {

class Reverb {
public:
    /// Fraction of the room's sound mixed into the dry signal.
    static constexpr float WET = 0.2f;

    /// Adds the room's reflections to the sound in place.
    static void apply(SampleBuffer& sound);
};

}  // namespace quartet::demosongs
