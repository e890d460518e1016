#pragma once
// The phone's vibration motor. The desktop has none; the local front counts the pulses asked
// for, so tests can see them.
#include <map>

namespace quartet::engine {

/// Kinds of haptic pulse a phone offers.
enum class HapticType { LightImpact, MediumImpact, HeavyImpact, Selection, Success, Warning, Failure };

class Haptics {
public:
    /// Fronts are owned and released through this interface.
    virtual ~Haptics() = default;
    /// One haptic pulse of a kind.
    virtual void pulse(HapticType type) = 0;
    /// One plain device vibration.
    virtual void vibrate() = 0;
};

/// Feels nothing; remembers how many pulses of each kind were asked for.
class CountingHaptics : public Haptics {
public:
    void pulse(HapticType type) override { ++pulses_[type]; }
    void vibrate() override { ++vibrations_; }
    /// Pulses of a kind asked for so far.
    int pulses(HapticType type) const {
        auto it = pulses_.find(type);
        return it == pulses_.end() ? 0 : it->second;
    }
    /// Plain vibrations asked for so far.
    int vibrations() const { return vibrations_; }

private:
    std::map<HapticType, int> pulses_;
    int vibrations_ = 0;
};

}  // namespace quartet::engine
