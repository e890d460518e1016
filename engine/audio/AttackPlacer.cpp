#include "engine/audio/AttackPlacer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace quartet::engine {

namespace {

constexpr int SPARE_FRAMES = 8;  // kept beyond the two reaches: a peak is known only some frames after it

// Where between its neighbours the top of a parabola through v[i] and them lies, -0.5 to 0.5.
double parabolaShift(const std::vector<double>& v, std::size_t i) {
    if (i == 0 || i + 1 >= v.size()) return 0;
    const double curve = v[i - 1] - 2 * v[i] + v[i + 1];
    return curve < 0 ? std::clamp(0.5 * (v[i - 1] - v[i + 1]) / curve, -0.5, 0.5) : 0;
}

// Where, in frames from the first, the energy climbs fastest; -1 when it never climbs.
double fastestRise(const std::vector<double>& energy) {
    // step[i] is the climb from frame i to the next, centred half a frame after frame i.
    std::vector<double> step;
    for (std::size_t i = 1; i < energy.size(); ++i) step.push_back(energy[i] - energy[i - 1]);
    const auto steepest = static_cast<std::size_t>(std::max_element(step.begin(), step.end()) - step.begin());
    if (step[steepest] <= 0) return -1;
    return static_cast<double>(steepest) + 0.5 + parabolaShift(step, steepest);
}

}  // namespace

AttackPlacer::AttackPlacer(int bins, int reach, double hopSeconds)
    : bins_(bins), reach_(reach), hopSeconds_(hopSeconds), kept_(2 * reach + 1 + SPARE_FRAMES),
      magnitudes_(static_cast<std::size_t>(kept_) * static_cast<std::size_t>(bins), 0.0f), references_(magnitudes_.size(), 0.0f) {}

void AttackPlacer::push(std::span<const float> magnitudes, std::span<const float> reference) {
    assert(magnitudes.size() == static_cast<std::size_t>(bins_) && reference.size() == static_cast<std::size_t>(bins_));
    const auto at = static_cast<std::ptrdiff_t>(pushed_ % kept_) * bins_;
    std::copy(magnitudes.begin(), magnitudes.end(), magnitudes_.begin() + at);
    std::copy(reference.begin(), reference.end(), references_.begin() + at);
    ++pushed_;
}

std::span<const float> AttackPlacer::magnitudesOf(int frame) const {
    return std::span<const float>(magnitudes_)
        .subspan(static_cast<std::size_t>(frame % kept_) * static_cast<std::size_t>(bins_), static_cast<std::size_t>(bins_));
}

std::span<const float> AttackPlacer::referenceOf(int frame) const {
    return std::span<const float>(references_)
        .subspan(static_cast<std::size_t>(frame % kept_) * static_cast<std::size_t>(bins_), static_cast<std::size_t>(bins_));
}

// The energy the frame holds above what its bins held before the note.
double AttackPlacer::energyIn(int frame, std::span<const float> before) const {
    const std::span<const float> m = magnitudesOf(frame);
    double sum = 0;
    for (std::size_t k = 0; k < m.size(); ++k) sum += std::max(0.0f, m[k] * m[k] - before[k] * before[k]);
    return sum;
}

double AttackPlacer::place(int frame, double roughSeconds) const {
    const int first = frame - reach_, last = frame + reach_;
    if (first < 0 || last >= pushed_ || pushed_ - first > kept_) return roughSeconds;
    const std::span<const float> before = referenceOf(first);
    std::vector<double> energy;
    for (int f = first; f <= last; ++f) energy.push_back(energyIn(f, before));
    const double steep = fastestRise(energy);
    const auto top = static_cast<std::size_t>(std::max_element(energy.begin(), energy.end()) - energy.begin());
    if (steep < 0 || energy[top] <= 0) return roughSeconds;
    // How much of the energy lasts until the window has passed: all of a held note's, none of a
    // click's; a note that fades or is damped by then still counts wholly as lasting once half stays.
    const double lasting = std::clamp(2 * energy.back() / energy[top], 0.0, 1.0);
    const double peak = static_cast<double>(top) + parabolaShift(energy, top);
    const double at = lasting * (steep - ATTACK_SECONDS / hopSeconds_) + (1 - lasting) * peak;
    return (first + at) * hopSeconds_;
}

}  // namespace quartet::engine
