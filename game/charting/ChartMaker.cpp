#include "game/charting/ChartMaker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "game/board/GFW_Variables.h"
#include "game/scenes/BoardScene.h"

namespace quartet {

namespace {

using engine::MusicAnalysis;
using engine::Onset;

constexpr double TILE = BoardScene::TILE_HEIGHT;
constexpr double EDGE = 1e-3;  // world units of slack where tiles meet edge to edge
constexpr int STARS = 3;

// How well a time sits on the beat: on it 1, on its half 0.6, on a quarter 0.4, elsewhere 0.25.
double beatWeight(double seconds, const std::vector<double>& beats) {
    const auto next = std::upper_bound(beats.begin(), beats.end(), seconds);
    if (next == beats.begin() || next == beats.end()) return beats.empty() ? 1.0 : 0.25;
    const double previous = *(next - 1), period = *next - previous;
    const double phase = (seconds - previous) / period;
    const auto near = [&](double place, double slack) { return std::abs(phase - place) <= slack; };
    if (near(0, 0.1) || near(1, 0.1)) return 1.0;
    if (near(0.5, 0.1)) return 0.6;
    if (near(0.25, 0.07) || near(0.75, 0.07)) return 0.4;
    return 0.25;
}

// Tap times already taken, with the level's gap and density cap.
class Taken {
public:
    explicit Taken(const LevelRules& rules) : rules_(rules) {}

    bool fits(double t) const {
        const auto after = times_.lower_bound(t);
        if (after != times_.end() && *after - t < rules_.minGapSeconds) return false;
        if (after != times_.begin() && t - *std::prev(after) < rules_.minGapSeconds) return false;
        // Every window of WINDOW_SECONDS that would hold t stays under the cap: those starting at t
        // and at each taken time up to WINDOW_SECONDS before it.
        const auto countFrom = [&](double start) {
            return std::distance(times_.lower_bound(start), times_.lower_bound(start + LevelRules::WINDOW_SECONDS));
        };
        if (countFrom(t) + 1 > rules_.maxTapsPerWindow) return false;
        for (auto it = times_.lower_bound(t - LevelRules::WINDOW_SECONDS); it != times_.end() && *it <= t; ++it)
            if (countFrom(*it) + 1 > rules_.maxTapsPerWindow) return false;
        return true;
    }
    void take(double t) { times_.insert(t); }

private:
    const LevelRules& rules_;
    std::set<double> times_;
};

// The note onsets a chart may use, the beat's and the stronger ones first, taken while they fit.
std::vector<const Onset*> chosenOnsets(const MusicAnalysis& music, const LevelRules& rules) {
    struct Candidate {
        const Onset* onset;
        double priority;
    };
    std::vector<Candidate> candidates;
    for (const Onset& o : music.onsets)
        if (o.isNote() && o.seconds >= ChartMaker::FIRST_TILE_SECONDS && o.seconds < music.seconds - ChartMaker::END_MARGIN_SECONDS)
            candidates.push_back({&o, beatWeight(o.seconds, music.beats) * std::sqrt(std::max(1.0f, o.strength))});
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.priority > b.priority; });
    Taken taken(rules);
    std::vector<const Onset*> chosen;
    for (const Candidate& c : candidates)
        if (taken.fits(c.onset->seconds)) taken.take(c.onset->seconds), chosen.push_back(c.onset);
    std::sort(chosen.begin(), chosen.end(), [](const Onset* a, const Onset* b) { return a->seconds < b->seconds; });
    return chosen;
}

// Under a note that rings long enough to hold, the softer notes well below it that start while it
// rings are the accompaniment: they are heard, not tapped, so the held note can be a long tile.
std::vector<const Onset*> heldOver(const std::vector<const Onset*>& chosen, const LevelRules& rules) {
    std::vector<const Onset*> kept;
    const Onset* holding = nullptr;
    for (const Onset* o : chosen) {
        const bool under = holding && o->seconds < holding->seconds + holding->sustain && o->pitch != Onset::NO_PITCH &&
                           o->pitch <= holding->pitch - ChartMaker::BELOW_HELD && o->strength < holding->strength;
        if (under) continue;
        kept.push_back(o);
        holding = o->sustain >= rules.minHoldSeconds && o->pitch != Onset::NO_PITCH ? o : nullptr;
    }
    return kept;
}

// The board's lanes: where each is clear from, and the lanes of the entry placed last.
class Lanes {
public:
    Lanes() { clearFrom_.fill(-TILE); }

    // The free lane nearest the one the melody asks for, not one of the last entry's nor `taken`; -1 when none.
    int nearestFree(int wanted, double time, int taken = -1) const {
        int best = -1;
        for (int lane = 0; lane < LANE_COUNT; ++lane) {
            if (lane == taken || !free(lane, time)) continue;
            if (best < 0 || std::abs(lane - wanted) < std::abs(best - wanted)) best = lane;
        }
        return best;
    }
    bool free(int lane, double time) const {
        return std::find(last_.begin(), last_.end(), lane) == last_.end() && clearFrom_[static_cast<std::size_t>(lane)] <= time + EDGE;
    }
    // Places an entry of one tile, or of two side by side (partner >= 0).
    void place(double time, int lane, int pieces, int partner) {
        last_ = {lane};
        clearFrom_[static_cast<std::size_t>(lane)] = time + pieces * TILE;
        if (partner < 0) return;
        last_.push_back(partner);
        clearFrom_[static_cast<std::size_t>(partner)] = time + TILE;
    }
    int lastLane() const { return last_.empty() ? -1 : last_.front(); }

private:
    std::array<double, LANE_COUNT> clearFrom_{};
    std::vector<int> last_;
};

// Where the melody would like the next tile: up moves right, down left, a wide leap two lanes, a
// repeat steps toward the middle; at an edge the tune turns back.
int wantedLane(int previous, float interval) {
    if (previous < 0) return 1;
    if (std::abs(interval) < 0.5f) return previous <= 1 ? previous + 1 : previous - 1;
    const int step = (std::abs(interval) >= ChartMaker::WIDE_INTERVAL ? 2 : 1) * (interval > 0 ? 1 : -1);
    const int lane = std::clamp(previous + step, 0, LANE_COUNT - 1);
    return lane != previous ? lane : previous - (interval > 0 ? 1 : -1);
}

// The first tile's lane: where its pitch lies within the song's range of pitches, low notes left.
int firstLane(const std::vector<const Onset*>& chosen) {
    float low = 1e9f, high = -1e9f;
    for (const Onset* o : chosen)
        if (o->pitch != Onset::NO_PITCH) low = std::min(low, o->pitch), high = std::max(high, o->pitch);
    const float pitch = chosen.front()->pitch;
    if (pitch == Onset::NO_PITCH || high <= low) return 1;
    return static_cast<int>(std::lround((pitch - low) / (high - low) * (LANE_COUNT - 1)));
}

// A held note's pieces: as long as it rings, ending by the next tap and the music's end; 1 for a short tile.
int piecesFor(const Onset& o, double until, double speed, const LevelRules& rules) {
    const double held = std::min<double>(o.sustain, until - o.seconds);
    if (held < rules.minHoldSeconds) return 1;
    const int pieces = static_cast<int>(std::floor(held * speed / TILE + EDGE));
    return std::clamp(pieces, 1, SongData::MAX_LONG_TILE_PIECES);
}

struct Placement {
    std::vector<TileData> tiles;
    double lastChord = -1e9;
};

void placeTiles(const std::vector<const Onset*>& chosen, const MusicAnalysis& music, double speed, const LevelRules& rules,
                Placement& out) {
    Lanes lanes;
    float previousPitch = Onset::NO_PITCH;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const Onset& o = *chosen[i];
        const double time = o.seconds * speed;
        const float interval = (o.pitch == Onset::NO_PITCH || previousPitch == Onset::NO_PITCH) ? 0.0f : o.pitch - previousPitch;
        const int wanted = i == 0 ? firstLane(chosen) : wantedLane(lanes.lastLane(), interval);
        const int lane = lanes.nearestFree(wanted, time);
        if (lane < 0) continue;  // every other lane is still held: the note is heard, not tapped
        const double until = i + 1 < chosen.size() ? chosen[i + 1]->seconds : music.seconds - ChartMaker::END_MARGIN_SECONDS;
        const int pieces = piecesFor(o, until, speed, rules);
        const bool chord = rules.chordGapSeconds > 0 && pieces == 1 && o.voices >= 2 && beatWeight(o.seconds, music.beats) >= 1.0 &&
                           o.seconds - out.lastChord >= rules.chordGapSeconds;
        const int partner = chord ? lanes.nearestFree(lane <= 1 ? lane + 2 : lane - 2, time, lane) : -1;
        out.tiles.push_back({static_cast<float>(time), lane, pieces});
        if (partner >= 0) out.tiles.push_back({static_cast<float>(time), partner, 1}), out.lastChord = o.seconds;
        lanes.place(time, lane, pieces, partner);
        previousPitch = o.pitch;
    }
}

std::vector<ColorChangeData> colourCues(const MusicAnalysis& music, const std::vector<TileData>& tiles, double speed) {
    std::vector<ColorChangeData> cues;
    const double first = tiles.front().time / speed, last = tiles.back().time / speed;
    for (double section : music.sections)
        if (section > first && section < last) cues.push_back({static_cast<float>(section)});
    return cues;
}

}  // namespace

engine::Result<SongData> ChartMaker::make(const MusicAnalysis& music, ChartLevel level, const std::string& songName) {
    const LevelRules& rules = LevelRules::of(level);
    const std::vector<const Onset*> chosen = heldOver(chosenOnsets(music, rules), rules);
    if (chosen.empty()) return engine::Error{"no note of the music starts after its first second: there is nothing to make a tile of"};
    // In double, so that the times written are the nearest floats to the true distances.
    const double speed = TILE * (music.beatsPerMinute > 0 ? music.beatsPerMinute : DEFAULT_BPM) / 60.0;
    Placement placement;
    placeTiles(chosen, music, speed, rules, placement);
    SongData chart;
    chart.songName = songName;
    chart.speed = static_cast<float>(speed);
    chart.tileData = std::move(placement.tiles);
    chart.colorChange = colourCues(music, chart.tileData, speed);
    SongDataHeader& header = chart.header;
    header.tap = static_cast<int>(chart.tileData.size());
    header.spawnCount = GFW_Variables::START_WITH_THIS_MANY_TILES;
    header.laneSpeed = chart.speed;
    header.starCount = STARS;
    header.difficultyLevel = rules.difficultyLevel;
    header.gemsToEarn = std::min(rules.gemsToEarn, static_cast<int>(chart.tileData.size()));
    header.gemsToUnlock = 0;
    return chart;
}

}  // namespace quartet
