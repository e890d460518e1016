#pragma once
// Keeps the run's combo, each tile's judgement once, its misses and the timing of its taps, and
// shows them on the board as they change. The combo counts tiles newly touched in a row; a miss
// breaks it, and so does a miss the revive's immunity forgives (a tile passing under immunity, or
// with strict taps a tap on an empty lane). Without strict taps a tap on an empty lane costs
// nothing, so it leaves the combo alone.
#include <vector>

#include "engine/core/Component.h"
#include "game/board/RunSummary.h"

namespace quartet {

class RunStats : public engine::Component {
public:
    static inline RunStats* instance = nullptr;

    int combo = 0;
    RunSummary run;

    void awake() override;

    /// A tile took its first touch.
    void touched();
    /// A tile was judged (0 good, 1 great, 2 perfect) from a tap that far above its origin, the
    /// board climbing at speed: a short tile at its tap, a long one when its hold completes. A
    /// long tile paying its bonus again is shown again but counted once.
    void judged(engine::GameObject& tile, int judgement, float aboveOrigin, float speed);
    /// A tile passed untouched, or a strict tap found no tile: a miss.
    void missed();
    /// The revive's immunity forgave what would have been a miss.
    void forgiven();
    /// A fresh run on the same board (the standalone board's restart).
    void ResetFunction();

private:
    // A miss of either kind: counted, and the combo starts again.
    void countMiss(int& count);
    bool countedBefore(engine::GameObject& tile);

    std::vector<engine::ObjectRef> judgedLongTiles_;
};

}  // namespace quartet
