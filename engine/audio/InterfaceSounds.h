#pragma once
// The interface sounds of one engine, each made the first time it is asked for and then shared by
// everything that plays it. They go with the engine, so nothing made here outlives it.
#include <map>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace quartet::engine {

class InterfaceSounds {
public:
    /// The button tap.
    AudioClipPtr click();
    /// The counter tick.
    AudioClipPtr tick();
    /// The celebration arpeggio.
    AudioClipPtr cheer();
    /// The metronome of a tempo and a number of beats.
    AudioClipPtr clickTrack(double beatsPerMinute, int beats);

private:
    AudioClipPtr click_;
    AudioClipPtr tick_;
    AudioClipPtr cheer_;
    std::map<std::pair<double, int>, AudioClipPtr> clickTracks_;
};

}  // namespace quartet::engine
