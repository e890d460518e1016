#pragma once
// A demo song as written: its tune (the notes the chart is made of), the parts that accompany it,
// its tempo and metre, and the catalogue values that go with it.
#include "tools/demosongs/IconStyle.h"
#include "tools/demosongs/Note.h"

#include <limits>
#include <string>
#include <vector>

namespace quartet::demosongs {

/// A line of notes that sounds with the tune but gets no tiles: a bass, or a round's later entry.
struct Voice {
    /// An end beat that keeps every note.
    static constexpr float TO_THE_END = std::numeric_limits<float>::infinity();

    std::vector<Note> notes;
    float startBeat = 0;          // where the voice comes in
    float endBeat = TO_THE_END;   // notes starting here or later are left out
    int transpose = 0;                                      // semitones added to every pitch
    float gain = 0.5f;
};

/// One demo song as written note by note.
struct Melody {
    /// Silence before the first beat, so the first tile scrolls in rather than starting under the finger.
    static constexpr double LEAD_IN_SECONDS = 1.0;

    std::string UID;
    std::string songName;
    std::string artistName;
    float beatsPerMinute = 120;
    int beatsPerBar = 4;
    float pickupBeats = 0;       // beats before the first bar line
    int barsPerColorChange = 8;  // a colour cue at every this many bars
    std::vector<Note> tune;
    std::vector<Voice> accompaniment;
    std::string difficultyLevel;
    int gemsToEarn = 0;
    int gemsToUnlock = 0;
    IconStyle icon;

    /// Seconds of one beat at the melody's tempo.
    double secondsPerBeat() const { return 60.0 / beatsPerMinute; }
    /// Seconds from the song's start to a beat of the written music.
    double secondsAt(double beat) const { return LEAD_IN_SECONDS + beat * secondsPerBeat(); }
    /// The tune's notes in time, rests left out.
    std::vector<TimedNote> tuneNotes() const;
    /// Every note that sounds: the tune at full gain and each accompanying voice at its own.
    std::vector<TimedNote> allNotes() const;
};

}  // namespace quartet::demosongs
