/*
 * Writes out six demo songs as data and returns them as Melody values. Each song function spells
 * its phrases as lines of notes, glues them together with join, moves some by octaves with
 * shifted, and then fills in tempo, bars, gems and icon. A line carries no start times, only
 * lengths in beats, so a tune and its accompaniment stay together only while their lengths add up
 * to the same total. When a phrase changes length, the bass or chord line under it has to change
 * by the same number of beats.
 */
#include "tools/demosongs/Songbook.h"

#include <initializer_list>

namespace quartet::demosongs {

namespace {

using Line = std::vector<Note>;

// Copies the parts one after another in the order given, so the result lasts as long as all parts
// added up. A part may be named several times for a repeat, and an empty part adds nothing.
Line join(std::initializer_list<Line> parts) {
    Line line;
    for (const Line& part : parts) line.insert(line.end(), part.begin(), part.end());
    return line;
}

// Works on its own copy, so the caller's line can still be used at the old pitch; twelve semitones
// make an octave. Rests are skipped because REST is a marker: with semitones added it would no
// longer compare equal and the silence would become a pitch.
Line shifted(Line line, int semitones) {
    for (Note& n : line)
        if (n.pitch != Note::REST) n.pitch += semitones;
    return line;
}

// Twinkle, Twinkle, Little Star: the tune, then again an octave higher; a root-and-fifth bass.
Melody twinkle() {
    // Each row is two bars of four beats, so the six rows make 48 beats.
    const Line verse = {
        note("C4", 1), note("C4", 1), note("G4", 1), note("G4", 1), note("A4", 1), note("A4", 1), note("G4", 2),
        note("F4", 1), note("F4", 1), note("E4", 1), note("E4", 1), note("D4", 1), note("D4", 1), note("C4", 2),
        note("G4", 1), note("G4", 1), note("F4", 1), note("F4", 1), note("E4", 1), note("E4", 1), note("D4", 2),
        note("G4", 1), note("G4", 1), note("F4", 1), note("F4", 1), note("E4", 1), note("E4", 1), note("D4", 2),
        note("C4", 1), note("C4", 1), note("G4", 1), note("G4", 1), note("A4", 1), note("A4", 1), note("G4", 2),
        note("F4", 1), note("F4", 1), note("E4", 1), note("E4", 1), note("D4", 1), note("D4", 1), note("C4", 2),
    };
    // Eight notes of two beats cover 16 beats, which is two rows of the verse.
    const Line opening = {note("C3", 2), note("G3", 2), note("F2", 2), note("C3", 2),
                          note("F2", 2), note("C3", 2), note("G2", 2), note("C3", 2)};
    const Line middle = {note("C3", 2), note("G2", 2), note("C3", 2), note("G2", 2),
                         note("C3", 2), note("G2", 2), note("C3", 2), note("G2", 2)};
    // 16 + 16 + 16 beats match the verse's 48: the outer rows share one bass because the last two
    // rows of the tune repeat the first two.
    const Line bass = join({opening, middle, opening});
    Melody m;
    m.UID = "1001";
    m.songName = "Twinkle, Twinkle, Little Star";
    m.artistName = "Traditional";
    m.beatsPerMinute = 132;
    m.beatsPerBar = 4;
    m.barsPerColorChange = 6;
    // The verse at pitch and then twelve semitones up gives 96 beats, or 24 bars.
    m.tune = join({verse, shifted(verse, 12)});
    // The bass is played twice to last the same 96 beats, staying at its own pitch while the tune
    // moves up.
    m.accompaniment = {{join({bass, bass}), 0, Voice::TO_THE_END, 0, 0.45f}};
    m.difficultyLevel = "Easy";
    m.gemsToEarn = 5;
    m.gemsToUnlock = 0;
    m.icon = {{0.10f, 0.14f, 0.38f, 1}, {0.45f, 0.20f, 0.60f, 1}, IconMotif::Star};
    return m;
}

// Ode to Joy (Beethoven, Symphony No. 9): A A' B A' B A' over a tonic-dominant bass.
Melody odeToJoy() {
    const Line a1 = {note("E4", 1), note("E4", 1), note("F4", 1), note("G4", 1), note("G4", 1), note("F4", 1),
                     note("E4", 1), note("D4", 1), note("C4", 1), note("C4", 1), note("D4", 1), note("E4", 1),
                     note("E4", 1.5f), note("D4", 0.5f), note("D4", 2)};
    // Differs from a1 only in the last bar, which steps down to C4 and closes where a1 stays open
    // on D4. Both last 16 beats.
    const Line a2 = {note("E4", 1), note("E4", 1), note("F4", 1), note("G4", 1), note("G4", 1), note("F4", 1),
                     note("E4", 1), note("D4", 1), note("C4", 1), note("C4", 1), note("D4", 1), note("E4", 1),
                     note("D4", 1.5f), note("C4", 0.5f), note("C4", 2)};
    // Also 16 beats, although it has more notes: each pair of half-beat notes fills one beat.
    const Line b = {note("D4", 1), note("D4", 1), note("E4", 1),    note("C4", 1),    note("D4", 1), note("E4", 0.5f),
                    note("F4", 0.5f), note("E4", 1), note("C4", 1), note("D4", 1),    note("E4", 0.5f), note("F4", 0.5f),
                    note("E4", 1), note("D4", 1), note("C4", 1),    note("D4", 1),    note("G3", 2)};
    // The four bass cells are one bar of four beats each, so they can be exchanged without
    // shifting what follows.
    const Line tonic = {note("C3", 2), note("G3", 2)};
    const Line dominant = {note("G2", 2), note("D3", 2)};
    const Line toTonic = {note("G2", 2), note("C3", 2)};
    const Line toDominant = {note("C3", 2), note("G2", 2)};
    // Four cells make the 16 beats of a section. This one ends on G2 under the open ending of a1,
    // while bassA2 ends on C3 under the close of a2.
    const Line bassA1 = join({tonic, dominant, tonic, toDominant});
    const Line bassA2 = join({tonic, dominant, tonic, toTonic});
    const Line bassB = join({dominant, toTonic, dominant, toDominant});
    Melody m;
    m.UID = "1002";
    m.songName = "Ode to Joy";
    m.artistName = "Ludwig van Beethoven";
    m.beatsPerMinute = 138;
    m.beatsPerBar = 4;
    m.barsPerColorChange = 6;
    m.tune = join({a1, a2, b, a2, b, a2});
    // The bass sections follow the same order as the tune's, six times 16 beats in both, 96 in
    // all. Reordering one list means reordering the other.
    m.accompaniment = {{join({bassA1, bassA2, bassB, bassA2, bassB, bassA2}), 0, Voice::TO_THE_END, 0, 0.4f}};
    m.difficultyLevel = "Easy";
    m.gemsToEarn = 8;
    m.gemsToUnlock = 0;
    m.icon = {{1.0f, 0.78f, 0.25f, 1}, {0.90f, 0.33f, 0.22f, 1}, IconMotif::Sun};
    return m;
}

// Frère Jacques, sung three times as a round: the second voice an octave up, the third an octave down.
Melody frereJacques() {
    // The verse lasts 32 beats, eight bars of four.
    const Line verse = {
        note("C4", 1),    note("D4", 1),    note("E4", 1),    note("C4", 1),    note("C4", 1), note("D4", 1),
        note("E4", 1),    note("C4", 1),    note("E4", 1),    note("F4", 1),    note("G4", 2), note("E4", 1),
        note("F4", 1),    note("G4", 2),    note("G4", 0.5f), note("A4", 0.5f), note("G4", 0.5f), note("F4", 0.5f),
        note("E4", 1),    note("C4", 1),    note("G4", 0.5f), note("A4", 0.5f), note("G4", 0.5f), note("F4", 0.5f),
        note("E4", 1),    note("C4", 1),    note("C4", 1),    note("G3", 1),    note("C4", 2), note("C4", 1),
        note("G3", 1),    note("C4", 2),
    };
    // 3 × 32 = 96 beats, the value END has to keep if the verse or the number of repeats changes.
    const Line threeTimes = join({verse, verse, verse});
    constexpr float END = 96;  // the voices stop together with the tune
    Melody m;
    m.UID = "1003";
    m.songName = "Frère Jacques";
    m.artistName = "Traditional";
    m.beatsPerMinute = 144;
    m.beatsPerBar = 4;
    m.barsPerColorChange = 4;
    m.tune = threeTimes;
    // The voices enter after two and four bars, at beats 8 and 16, with the full 96-beat line.
    // Left to run they would last until beats 104 and 112, so END cuts their final 8 and 16 beats.
    m.accompaniment = {{threeTimes, 8, END, 12, 0.4f}, {threeTimes, 16, END, -12, 0.45f}};
    m.difficultyLevel = "Medium";
    m.gemsToEarn = 12;
    m.gemsToUnlock = 40;
    m.icon = {{0.16f, 0.65f, 0.70f, 1}, {0.12f, 0.30f, 0.62f, 1}, IconMotif::Bells};
    return m;
}

// Canon in D (Pachelbel): the ground bass under the two half-note lines and the quarter-note figure,
// the figure again an octave up; a second violin follows one round behind.
Melody canonInD() {
    // Eight notes of four beats make one round of 32 beats. The lines first, second and figure
    // have the same length, so each fits exactly over one round.
    const Line ground = {note("D3", 4), note("A2", 4), note("B2", 4), note("F#2", 4),
                         note("G2", 4), note("D2", 4), note("G2", 4), note("A2", 4)};
    const Line first = {note("F#5", 4), note("E5", 4), note("D5", 4), note("C#5", 4),
                        note("B4", 4),  note("A4", 4), note("B4", 4), note("C#5", 4)};
    const Line second = {note("D5", 4), note("C#5", 4), note("B4", 4),  note("A4", 4),
                         note("G4", 4), note("F#4", 4), note("G4", 4), note("E4", 4)};
    const Line figure = {note("D4", 2), note("F#4", 2), note("A4", 2), note("G4", 2), note("F#4", 2), note("D4", 2),
                         note("F#4", 2), note("E4", 2), note("D4", 2), note("B3", 2), note("D4", 2), note("A4", 2),
                         note("G4", 2), note("B4", 2), note("A4", 2), note("G4", 2)};
    Melody m;
    m.UID = "1004";
    m.songName = "Canon in D";
    m.artistName = "Johann Pachelbel";
    // With the eighth note as the beat, a length of 4 is a half note and 2 a quarter note, and a
    // bar of four quarters has 8 beats.
    m.beatsPerMinute = 144;  // eighth notes
    m.beatsPerBar = 8;
    m.barsPerColorChange = 4;
    // Four rounds of 32 beats and a closing note of 8 make 136 beats.
    m.tune = join({first, second, figure, shifted(figure, 12), {note("D5", 8)}});
    // The ground is laid four times with its own 8-beat close, again 136. The second voice starts
    // at beat 32 and holds three rounds and a close, 32 + 96 + 8 = 136, so all parts finish
    // together.
    m.accompaniment = {{join({ground, ground, ground, ground, {note("D2", 8)}}), 0, Voice::TO_THE_END, 0, 0.45f},
                       {join({first, second, second, {note("F#4", 8)}}), 32, Voice::TO_THE_END, 0, 0.35f}};
    m.difficultyLevel = "Medium";
    m.gemsToEarn = 15;
    m.gemsToUnlock = 60;
    m.icon = {{0.62f, 0.52f, 0.90f, 1}, {0.20f, 0.22f, 0.55f, 1}, IconMotif::Waves};
    return m;
}

// Greensleeves: verse and refrain in A minor over lute-like arpeggios.
Melody greensleeves() {
    // Four bars of three beats, 12 in all, the same as refrainOpening, so either can stand before
    // the same closes.
    const Line verseOpening = {note("C5", 2),    note("D5", 1),    note("E5", 1.5f), note("F5", 0.5f), note("E5", 1),
                               note("D5", 2),    note("B4", 1),    note("G4", 1.5f), note("A4", 0.5f), note("B4", 1)};
    const Line refrainOpening = {note("G5", 3),  note("G5", 1.5f), note("F#5", 0.5f), note("E5", 1),
                                 note("D5", 2),  note("B4", 1),    note("G4", 1.5f), note("A4", 0.5f), note("B4", 1)};
    // Lasts only 9 beats, three bars; the bar that completes the group of four is added where the
    // line is joined, because verse and refrain fill it differently.
    const Line halfClose = {note("C5", 2),    note("A4", 1),    note("A4", 1.5f), note("G#4", 0.5f), note("A4", 1),
                            note("B4", 2),    note("G#4", 1)};
    const Line fullClose = {note("C5", 1.5f), note("B4", 0.5f), note("A4", 1), note("G#4", 1.5f), note("F#4", 0.5f),
                            note("G#4", 1),   note("A4", 6)};
    // After the one-beat pickup come four groups of 24 beats, 97 in total. The verse's half close
    // is completed by E4 for two beats and A4 as the upbeat to the repeat; the refrain's by E4 for
    // all three, since its repeat starts on the bar.
    const Line tune = join({{note("A4", 1)}, verseOpening, halfClose, {note("E4", 2), note("A4", 1)}, verseOpening,
                            fullClose, refrainOpening, halfClose, {note("E4", 3)}, refrainOpening, fullClose});
    const Line am = {note("A2", 1), note("E3", 1), note("A3", 1)};
    const Line c = {note("C3", 1), note("G3", 1), note("C4", 1)};
    const Line g = {note("G2", 1), note("D3", 1), note("G3", 1)};
    const Line e = {note("E2", 1), note("B2", 1), note("E3", 1)};
    // One chord per bar of three beats: 16 chords make 48 beats, the length of the verse without
    // its pickup. The refrain's list is equally long.
    const Line verseChords = join({am, c, g, e, am, e, e, e, am, c, g, e, am, e, am, am});
    const Line refrainChords = join({g, e, g, e, am, e, e, e, g, e, g, e, am, e, am, am});
    Melody m;
    m.UID = "1005";
    m.songName = "Greensleeves";
    m.artistName = "Traditional";
    m.beatsPerMinute = 144;
    m.beatsPerBar = 3;
    // The tune's first A4 stands before the first full bar, so bars begin at beats 1, 4, 7 and so
    // on.
    m.pickupBeats = 1;
    m.barsPerColorChange = 8;
    m.tune = tune;
    // The chords wait one beat for the pickup; 1 + 48 + 48 = 97, the length of the tune. Starting
    // at 0 would put every chord a beat early.
    m.accompaniment = {{join({verseChords, refrainChords}), 1, Voice::TO_THE_END, 0, 0.4f}};
    m.difficultyLevel = "Medium";
    m.gemsToEarn = 18;
    m.gemsToUnlock = 90;
    m.icon = {{0.55f, 0.85f, 0.45f, 1}, {0.10f, 0.42f, 0.30f, 1}, IconMotif::Leaves};
    return m;
}

// Für Elise (Beethoven), the opening section: A twice, the middle phrase, A again; left-hand arpeggios.
Melody furElise() {
    const Line turn = {note("E5", 0.5f), note("D#5", 0.5f), note("E5", 0.5f),
                       note("B4", 0.5f), note("D5", 0.5f),  note("C5", 0.5f)};
    // Seven bars of three beats, 21 in all, ending before the bar that resolves it. That bar
    // differs each time and is supplied by an ending or the final A4.
    const Line phrase = join({turn,
                              {note("A4", 1), note("R", 0.5f), note("C4", 0.5f), note("E4", 0.5f), note("A4", 0.5f)},
                              {note("B4", 1), note("R", 0.5f), note("E4", 0.5f), note("G#4", 0.5f), note("B4", 0.5f)},
                              {note("C5", 1), note("R", 0.5f), note("E4", 0.5f), note("E5", 0.5f), note("D#5", 0.5f)},
                              turn,
                              {note("A4", 1), note("R", 0.5f), note("C4", 0.5f), note("E4", 0.5f), note("A4", 0.5f)},
                              {note("B4", 1), note("R", 0.5f), note("E4", 0.5f), note("C5", 0.5f), note("B4", 0.5f)}});
    const Line pickup = {note("E5", 0.5f), note("D#5", 0.5f)};
    // The last two notes repeat the pickup, leading back into the phrase without adding a bar; the
    // ending is 3 beats like the second one.
    const Line firstEnding = {note("A4", 1), note("R", 1), note("E5", 0.5f), note("D#5", 0.5f)};
    const Line secondEnding = {note("A4", 1), note("R", 0.5f), note("B4", 0.5f), note("C5", 0.5f), note("D5", 0.5f)};
    // Six rows of 3 beats make 18. The closing E5 and D#5 again do the work of the pickup for the
    // phrase that follows.
    const Line middle = {note("E5", 1.5f), note("G4", 0.5f),  note("F5", 0.5f),  note("E5", 0.5f),
                         note("D5", 1.5f), note("F4", 0.5f),  note("E5", 0.5f),  note("D5", 0.5f),
                         note("C5", 1.5f), note("E4", 0.5f),  note("D5", 0.5f),  note("C5", 0.5f),
                         note("B4", 1),    note("R", 0.5f),   note("E4", 0.5f),  note("E5", 0.5f), note("R", 0.5f),
                         note("R", 0.5f),  note("E5", 0.5f),  note("E6", 0.5f),  note("R", 1),    note("D#5", 0.5f),
                         note("E5", 0.5f), note("R", 1),      note("D#5", 0.5f), note("E5", 0.5f), note("D#5", 0.5f)};
    const Line rest = {note("R", 3)};
    // Three half-beat notes and a rest of 1.5 fill one bar, leaving room for the right hand to
    // answer.
    const Line am = {note("A2", 0.5f), note("E3", 0.5f), note("A3", 0.5f), note("R", 1.5f)};
    const Line e = {note("E2", 0.5f), note("E3", 0.5f), note("G#3", 0.5f), note("R", 1.5f)};
    // Seven bars to match phrase, with the left hand silent in bars one and five, where the right
    // hand plays the turn.
    const Line leftPhrase = join({rest, am, e, am, rest, am, e});
    const Line leftMiddle = join({{note("C3", 0.5f), note("G3", 0.5f), note("C4", 0.5f), note("R", 1.5f)},
                                  {note("G2", 0.5f), note("G3", 0.5f), note("B3", 0.5f), note("R", 1.5f)}, am,
                                  {note("E2", 0.5f), note("E3", 0.5f), note("E4", 0.5f), note("R", 1.5f)}, rest, rest});
    Melody m;
    m.UID = "1006";
    m.songName = "Für Elise";
    m.artistName = "Ludwig van Beethoven";
    m.beatsPerMinute = 150;  // eighth notes
    m.beatsPerBar = 3;
    m.pickupBeats = 1;
    m.barsPerColorChange = 8;
    // 1 + 21 + 3 + 21 + 3 + 18 + 21 + 3 = 91 beats.
    m.tune = join({pickup, phrase, firstEnding, phrase, secondEnding, middle, phrase, {note("A4", 3)}});
    // An am bar lies under each ending, and the last bar holds its A3 for two beats instead of
    // resting. From beat 1 the left hand lasts 21 + 3 + 21 + 3 + 18 + 21 + 3 = 90 beats and so
    // ends with the tune at 91.
    m.accompaniment = {{join({leftPhrase, am, leftPhrase, am, leftMiddle, leftPhrase,
                              {note("A2", 0.5f), note("E3", 0.5f), note("A3", 2)}}),
                        1, Voice::TO_THE_END, 0, 0.45f}};
    m.difficultyLevel = "Hard";
    m.gemsToEarn = 30;
    m.gemsToUnlock = 150;
    m.icon = {{0.95f, 0.45f, 0.60f, 1}, {0.42f, 0.12f, 0.38f, 1}, IconMotif::Note};
    return m;
}

}  // namespace

// The order of the calls is the catalogue order and follows the identifiers "1001" to "1006". Each
// call builds the songs anew, so a caller may change its copy freely.
std::vector<Melody> Songbook::all() {
    return {twinkle(), odeToJoy(), frereJacques(), canonInD(), greensleeves(), furElise()};
}

}  // namespace quartet::demosongs
