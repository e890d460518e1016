#pragma once
// One written note of a melody (a pitch held for some beats) and the same note placed in time.
#include <stdexcept>
#include <string_view>

namespace quartet::demosongs {

/// A written note: a MIDI pitch (REST for silence) held for a number of beats.
struct Note {
    static constexpr int REST = -1;  // the pitch of a rest

    int pitch = REST;
    float beats = 1;
};

/// A note placed in time: when it starts, how long the key is held, and how loud it is.
struct TimedNote {
    int pitch = 0;
    double onset = 0;     // seconds from the start of the song
    double duration = 0;  // seconds the key is held
    float gain = 1;
};

/// A note from its name ("C4", "F#5", "Bb3", "R" for a rest); a misspelt name does not compile.
consteval Note note(std::string_view name, float beats) {
    if (name == "R") return {Note::REST, beats};
    constexpr int STEPS[] = {9, 11, 0, 2, 4, 5, 7};  // semitones of A..G above C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("a note name starts with A to G");
    int pitch = STEPS[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') pitch += 1, ++i;
    else if (name[i] == 'b') pitch -= 1, ++i;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') throw std::invalid_argument("a note name ends with its octave");
    return {12 * (name[i] - '0' + 1) + pitch, beats};
}

}  // namespace quartet::demosongs
