#include "game/charting/LevelRules.h"

namespace quartet {

namespace {

// Easy keeps to the beat at a walking pace, one finger at a time; Hard asks for every note a
// hand can play, the demo songs' own closest gap (0.18 s), and pairs every couple of seconds.
constexpr LevelRules EASY{"Easy", 0.40, 9, 0, 1.0, 5};
constexpr LevelRules MEDIUM{"Medium", 0.25, 14, 4.0, 0.8, 12};
constexpr LevelRules HARD{"Hard", 0.18, 22, 2.0, 0.6, 24};

}  // namespace

const LevelRules& LevelRules::of(ChartLevel level) {
    switch (level) {
        case ChartLevel::Easy: return EASY;
        case ChartLevel::Medium: return MEDIUM;
        case ChartLevel::Hard: break;
    }
    return HARD;
}

}  // namespace quartet
