#pragma once
// A value over time through keyframes: cubic Hermite between neighbouring keys (each key's
// tangents give the slope leaving and entering it), held at the first and last values outside them.
#include <initializer_list>
#include <vector>

namespace quartet::engine {

/// One key of a curve: a value at a time, and the slopes entering and leaving it.
struct Keyframe {
    /// Where the key sits on the curve's time.
    float time = 0;
    /// The value at that time.
    float value = 0;
    /// The slope arriving at the key.
    float inTangent = 0;
    /// The slope leaving the key.
    float outTangent = 0;
};

class AnimationCurve {
public:
    /// A curve without keys: it evaluates to 0.
    AnimationCurve() = default;
    /// A curve through these keys, in any order.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1), starting and ending flat.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    /// The same value from t0 to t1.
    static AnimationCurve constant(float t0, float t1, float value);

    /// Adds a key, keeping the keys in time order.
    void addKey(Keyframe key);
    /// The keys in time order.
    const std::vector<Keyframe>& keys() const { return keys_; }
    /// The value at a time; 0 for a curve without keys, the first value for NaN.
    float evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace quartet::engine
