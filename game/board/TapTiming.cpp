/*
 * Turns a touch's height on a tile into seconds and an early or late side, both measured from
 * ON_TIME, 1.425.
 */
#include "game/board/TapTiming.h"

#include <cmath>

namespace quartet {

namespace {
constexpr int PERFECT = 2;  // the board's picture index of a perfect judgement
}  // namespace

float TapTiming::offsetSeconds(float aboveOrigin, float speed) {
    // Written negated so that a NaN speed also gives 0.
    if (!(speed > 0)) return 0;
    return (aboveOrigin - ON_TIME) / speed;
}

TapTiming::Side TapTiming::side(float aboveOrigin) {
    const float fromOnTime = aboveOrigin - ON_TIME;
    if (std::fabs(fromOnTime) < ON_TIME_REACH) return Side::OnTime;
    return fromOnTime < 0 ? Side::Early : Side::Late;
}

// A long tile's perfect touch can land at 0.5, which side() alone would call early.
TapTiming::Side TapTiming::sideShown(int judgement, float aboveOrigin) { return judgement == PERFECT ? Side::OnTime : side(aboveOrigin); }

const char* TapTiming::word(Side side) {
    switch (side) {
        case Side::Early: return "early";
        case Side::Late: return "late";
        case Side::OnTime: break;
    }
    return "";
}

}  // namespace quartet
