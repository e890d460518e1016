/*
 * Works out a run's accuracy and timing figures from its raw counts and tap offsets. Nothing is
 * cached, so each call reflects the counts at that moment.
 */
#include "game/board/RunSummary.h"

#include <algorithm>
#include <cmath>

#include "game/board/GFW_Variables.h"

namespace quartet {

namespace {
constexpr float MS_PER_SECOND = 1000;
}  // namespace

float RunSummary::accuracy() const { return static_cast<float>(accuracyHundredths()) / 100; }

// One perfect, one great and one miss earn 180 of 300 points, which gives 6000, or 60 %. A tile
// touched but never judged adds to the possible points and earns none.
int RunSummary::accuracyHundredths() const {
    if (dealt() <= 0) return 0;
    const long long earned = static_cast<long long>(perfect) * GFW_Variables::POINTS_PER_PERFECT +
                             static_cast<long long>(great) * GFW_Variables::POINTS_PER_GREAT +
                             static_cast<long long>(good) * GFW_Variables::POINTS_PER_GOOD;
    const long long possible = static_cast<long long>(dealt()) * GFW_Variables::POINTS_PER_PERFECT;
    // Rounded down, so only a run without a fault shows 100 %.
    return static_cast<int>(std::min(earned * 10000 / possible, 10000LL));
}

std::optional<float> RunSummary::medianOffsetMs() const {
    if (offsets.empty()) return std::nullopt;
    // Sorts a copy, because offsets keeps the order of the taps.
    std::vector<float> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    // An even count averages the middle two: 0.02 and 0.03 s give 25 ms.
    const float median = sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    return median * MS_PER_SECOND;
}

float RunSummary::spreadMs() const {
    if (offsets.size() < 2) return 0;
    double sum = 0;
    for (float o : offsets) sum += o;
    const double mean = sum / static_cast<double>(offsets.size());
    // Divides by the full count, so offsets of 0.01 and 0.03 s give 10 ms.
    double squares = 0;
    for (float o : offsets) squares += (o - mean) * (o - mean);
    return static_cast<float>(std::sqrt(squares / static_cast<double>(offsets.size())) * MS_PER_SECOND);
}

}  // namespace quartet
