#include "tools/demosongs/ChartBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace quartet::demosongs {

namespace {

constexpr int WIDE_INTERVAL = 5;  // semitones from which the next tile jumps two lanes

// Close notes fold into the tile before them: the board cannot ask for taps that fast.
std::vector<TimedNote> playable(const std::vector<TimedNote>& tune) {
    std::vector<TimedNote> notes;
    for (const TimedNote& n : tune) {
        if (!notes.empty() && n.onset - notes.back().onset < ChartBuilder::MIN_NOTE_GAP) continue;
        notes.push_back(n);
    }
    return notes;
}

int piecesFor(double heldSeconds, double speed) {
    if (heldSeconds < ChartBuilder::HELD_NOTE) return 1;
    const double pieces = heldSeconds * speed / ChartBuilder::TILE_HEIGHT;
    return std::max(2, static_cast<int>(std::ceil(pieces - ChartBuilder::EDGE_TOLERANCE)));
}

// The first tile sits where its pitch lies within the tune's range, low notes left.
int firstLane(const std::vector<TimedNote>& notes) {
    const auto [lowest, highest] = std::minmax_element(notes.begin(), notes.end(), [](const TimedNote& a, const TimedNote& b) {
        return a.pitch < b.pitch;
    });
    const int span = std::max(1, highest->pitch - lowest->pitch);
    return static_cast<int>(std::lround(static_cast<double>(notes.front().pitch - lowest->pitch) / span * (LANE_COUNT - 1)));
}

// Where the pitch would like the tile: up moves right, down moves left, a repeat steps toward the middle.
int wantedLane(int previousLane, int interval) {
    if (interval == 0) return previousLane <= 1 ? previousLane + 1 : previousLane - 1;
    const int step = (std::abs(interval) >= WIDE_INTERVAL ? 2 : 1) * (interval > 0 ? 1 : -1);
    const int lane = std::clamp(previousLane + step, 0, LANE_COUNT - 1);
    if (lane != previousLane) return lane;
    return previousLane - (interval > 0 ? 1 : -1);  // at the edge the tune turns back
}

// The lane nearest the wanted one, on its side of the previous lane when two are as near, that
// differs from the previous lane and is clear at `time`; -1 when there is none.
int freeLane(int wanted, int previousLane, double time, const std::array<double, LANE_COUNT>& clearFrom) {
    const auto distance = [&](int lane) {
        const bool sameSide = (lane > previousLane) == (wanted > previousLane);
        return 2 * std::abs(lane - wanted) + (sameSide ? 0 : 1);
    };
    int best = -1;
    for (int lane = 0; lane < LANE_COUNT; ++lane) {
        if (lane == previousLane || clearFrom[static_cast<std::size_t>(lane)] > time + ChartBuilder::EDGE_TOLERANCE) continue;
        if (best < 0 || distance(lane) < distance(best)) best = lane;
    }
    return best;
}

std::vector<ColorChangeData> colourCues(const Melody& melody, double lastOnset) {
    std::vector<ColorChangeData> cues;
    const double beatsPerCue = static_cast<double>(melody.barsPerColorChange) * melody.beatsPerBar;
    for (int k = 1;; ++k) {
        const double seconds = melody.secondsAt(melody.pickupBeats + k * beatsPerCue);
        if (seconds >= lastOnset) break;
        cues.push_back({static_cast<float>(seconds)});
    }
    return cues;
}

}  // namespace

BuiltChart ChartBuilder::build(const Melody& melody) {
    BuiltChart chart;
    SongData& song = chart.song;
    song.songName = melody.songName;
    // In double, so that times written to the chart are the nearest floats to the true distances.
    const double speed = TILE_HEIGHT * melody.beatsPerMinute / 60.0;
    song.speed = static_cast<float>(speed);
    song.header.laneSpeed = song.speed;
    song.header.difficultyLevel = melody.difficultyLevel;
    song.header.gemsToEarn = melody.gemsToEarn;
    song.header.gemsToUnlock = melody.gemsToUnlock;

    const std::vector<TimedNote> notes = playable(melody.tuneNotes());
    if (notes.empty()) return chart;

    std::array<double, LANE_COUNT> clearFrom{};
    clearFrom.fill(-TILE_HEIGHT);
    int previousLane = -1;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const TimedNote& n = notes[i];
        const double time = n.onset * speed;
        const int lane = previousLane < 0
                             ? firstLane(notes)
                             : freeLane(wantedLane(previousLane, n.pitch - chart.notes.back().pitch), previousLane, time, clearFrom);
        if (lane < 0) continue;  // every other lane is still covered: the note is heard, not tapped
        // A held note lasts until its key is released or the next note starts, whichever comes first.
        const double next = i + 1 < notes.size() ? notes[i + 1].onset : n.onset + n.duration;
        const int pieces = piecesFor(std::min(n.duration, next - n.onset), speed);
        song.tileData.push_back({static_cast<float>(time), lane, pieces});
        chart.notes.push_back(n);
        clearFrom[static_cast<std::size_t>(lane)] = time + pieces * TILE_HEIGHT;
        previousLane = lane;
    }
    song.colorChange = colourCues(melody, chart.notes.back().onset);
    return chart;
}

}  // namespace quartet::demosongs
