#pragma once
// Places an onset within its hop. The frames around a peak of the onset function are measured
// against what their bins were before the note (the reference of the frame half a window before
// the peak): the energy that has come in. It climbs as the frames pass over the start and climbs
// fastest when a frame is centred on it; summed as energy, not magnitude, the climb does not lead
// through the window's leakage, which spreads a sound that has only just entered a frame over many
// bins. For a sound that lasts, the steepest step between two frames, placed between them by a
// parabola, is where the attack rises fastest; the start lies ATTACK_SECONDS before it, half the
// rise of a struck or plucked note to its full level. A click lasts no time: it is where its
// energy is greatest, the frame centred on it. Between the two, the place is weighed by how much
// of the energy lasts until the window has passed.
#include <span>
#include <vector>

namespace quartet::engine {

class AttackPlacer {
public:
    /// How long before its fastest rise an attack begins.
    static constexpr double ATTACK_SECONDS = 0.002;

    /// A placer over frames of `bins` bins, `reach` frames on each side of a peak (half a window),
    /// with hopSeconds between the centres of consecutive frames.
    AttackPlacer(int bins, int reach, double hopSeconds);

    /// Keeps the next frame's magnitudes and the reference its onset function was measured against
    /// (both of `bins` values).
    void push(std::span<const float> magnitudes, std::span<const float> reference);
    /// The start of the note whose onset function peaks at `frame`, in seconds; `roughSeconds` when
    /// the frames around it are not all kept or show no rise. Frame + reach must have been pushed.
    double place(int frame, double roughSeconds) const;

private:
    std::span<const float> magnitudesOf(int frame) const;
    std::span<const float> referenceOf(int frame) const;
    double energyIn(int frame, std::span<const float> before) const;

    int bins_;
    int reach_;
    double hopSeconds_;
    int kept_;  // frames held in the rings
    std::vector<float> magnitudes_;
    std::vector<float> references_;
    int pushed_ = 0;
};

}  // namespace quartet::engine
