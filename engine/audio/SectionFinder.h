#pragma once
// Where a piece changes: at each beat, the loudness of six bands (60 Hz to 5 kHz) over the next
// eight beats is compared with the eight before; the beats where they differ most, by at least
// CHANGE_DB, begin sections. Music that runs on unchanged for long still gets a section at its
// largest change within each long stretch, so the colours never stand still for a whole song.
#include <vector>

#include "engine/audio/SpectrumHistory.h"

namespace quartet::engine {

class SectionFinder {
public:
    /// Beats compared on each side of a beat.
    static constexpr int SPAN_BEATS = 8;
    /// The least change, root mean square over the bands in dB, that begins a section.
    static constexpr double CHANGE_DB = 3;
    /// Sections are at least this many beats apart.
    static constexpr int MIN_BEATS = 16;
    /// A stretch longer than this many beats without a section gets one at its largest change.
    static constexpr int MAX_BEATS = 48;

    /// The times of the beats that begin sections, ascending, among the beats from musicFrom to
    /// musicTo (silence before and after the music is no change of the music's); none without beats enough.
    static std::vector<double> find(const SpectrumHistory& spectra, const std::vector<double>& beats, double musicFrom, double musicTo);
};

}  // namespace quartet::engine
