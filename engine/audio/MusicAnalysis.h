#pragma once
// What the analysis of a piece of music found: where notes start (onsets) and what each start is
// like, the tempo and its beats, and where the music changes its character (sections). Times are
// seconds from the first sample.
#include <vector>

namespace quartet::engine {

/// One place where sound starts.
struct Onset {
    /// The pitch of an onset in which no note could be told apart.
    static constexpr float NO_PITCH = -1;
    /// An onset starts a note (not only a drum hit) when at least this share of its rise lasts as
    /// the partials of notes, and those partials keep at least this share of their own rise.
    static constexpr float NOTE_TONALITY = 0.25f;
    static constexpr float NOTE_PERSISTENCE = 0.45f;

    double seconds = 0;      // the start, within a fraction of a millisecond
    float strength = 0;      // how far the onset function rose above its threshold there (1 is just at it)
    float tonality = 0;      // share of the attack's whole rise that still sounds as notes' partials 40 to 120 ms later
    float persistence = 0;   // share of those partials' own rise that still sounds then: a drum's partials fade, a note's last
    float pitch = NO_PITCH;  // MIDI note number of the highest note that starts here (69 is A 440 Hz), NO_PITCH when none
    int voices = 0;          // how many notes of distinct pitch start together (0 to 3)
    float sustain = 0;       // seconds the starting notes sound until they have faded by 15 dB
    float loudness = -120;   // level just after the start, dB of full scale

    /// True when a note starts here, not only a drum hit.
    bool isNote() const { return tonality >= NOTE_TONALITY && persistence >= NOTE_PERSISTENCE; }
};

/// The analysis of one piece.
struct MusicAnalysis {
    double seconds = 0;            // length of the sound analysed
    double peakLevel = -120;       // loudest sample, dB of full scale
    std::vector<Onset> onsets;     // in time order
    double beatsPerMinute = 0;     // 0 when no tempo was found; else within [MIN_BPM, 2 MIN_BPM)
    std::vector<double> beats;     // times of the beats, ascending
    std::vector<double> sections;  // times at which the music changes its loudness or colour, ascending
};

}  // namespace quartet::engine
