/*
 * Makes each clip through ToneGenerator on first request, then returns the same shared pointer for
 * later ones.
 */
#include "engine/audio/InterfaceSounds.h"

#include "engine/audio/ToneGenerator.h"

namespace quartet::engine {

AudioClipPtr InterfaceSounds::click() {
    if (!click_) click_ = ToneGenerator::makeClick();
    return click_;
}

AudioClipPtr InterfaceSounds::tick() {
    if (!tick_) tick_ = ToneGenerator::makeTick();
    return tick_;
}

AudioClipPtr InterfaceSounds::cheer() {
    if (!cheer_) cheer_ = ToneGenerator::makeCheer();
    return cheer_;
}

AudioClipPtr InterfaceSounds::clickTrack(double beatsPerMinute, int beats) {
    // A new tempo and beat count gets a null entry here, which the reference lets the next line
    // fill in place.
    AudioClipPtr& track = clickTracks_[{beatsPerMinute, beats}];
    if (!track) track = ToneGenerator::makeClickTrack(beatsPerMinute, beats);
    return track;
}

}  // namespace quartet::engine
