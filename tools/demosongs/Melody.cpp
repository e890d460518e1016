/*
 * Walks each voice with a running beat and turns its notes into seconds, the tune first, then the
 * accompaniment.
 */
#include "tools/demosongs/Melody.h"

#include <algorithm>

namespace quartet::demosongs {

namespace {

void schedule(const Melody& melody, const Voice& voice, std::vector<TimedNote>& out) {
    double beat = voice.startBeat;
    for (const Note& written : voice.notes) {
        // Only the start is tested, so a note begun earlier keeps its full length.
        if (beat >= voice.endBeat) break;
        if (written.pitch != Note::REST)
            out.push_back({written.pitch + voice.transpose, melody.secondsAt(beat), written.beats * melody.secondsPerBeat(), voice.gain});
        // Rests advance the beat too.
        beat += written.beats;
    }
}

}  // namespace

std::vector<TimedNote> Melody::tuneNotes() const {
    std::vector<TimedNote> notes;
    schedule(*this, Voice{tune, 0, Voice::TO_THE_END, 0, 1.0f}, notes);
    return notes;
}

std::vector<TimedNote> Melody::allNotes() const {
    std::vector<TimedNote> notes = tuneNotes();
    for (const Voice& voice : accompaniment) schedule(*this, voice, notes);
    // Stable, so the tune's note stays first among equal onsets.
    std::stable_sort(notes.begin(), notes.end(), [](const TimedNote& a, const TimedNote& b) { return a.onset < b.onset; });
    return notes;
}

}  // namespace quartet::demosongs
