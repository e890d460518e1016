#pragma once
// What a run came to beyond its score: each tile's judgement counted once, the misses, the combo,
// the taps shown early or late and how far from on time the short tiles were struck. The board
// keeps it while it plays and hands it to the result screen, which outlives the board.
#include <optional>
#include <vector>

namespace quartet {

struct RunSummary {
    int perfect = 0;  // tiles judged perfect
    int great = 0;
    int good = 0;
    int touched = 0;   // tiles newly touched; a long tile let go before its end is touched, never judged
    int misses = 0;    // tiles that passed untouched, and strict taps on an empty lane
    int forgiven = 0;  // misses the revive's immunity forgave
    int maxCombo = 0;
    int early = 0;  // judged taps shown as early
    int late = 0;
    std::vector<float> offsets;  // seconds from on time of each short tile's tap, in order

    /// Every tile (or miss) the run dealt with: each weighs in the accuracy.
    int dealt() const { return touched + misses + forgiven; }
    /// The share of the judgement points the dealt tiles could have earned, in percent: a perfect
    /// earns 100, a great 80, a good 60, anything else 0 (the board's own points per judgement).
    /// 0 when the run dealt with nothing.
    float accuracy() const;
    /// The accuracy in hundredths of a percent, as the settings store keeps it.
    int accuracyHundredths() const;
    /// The median offset of the short tiles' taps in milliseconds; none without a tap.
    std::optional<float> medianOffsetMs() const;
    /// The standard deviation of those offsets in milliseconds; 0 with fewer than two.
    float spreadMs() const;
};

}  // namespace quartet
