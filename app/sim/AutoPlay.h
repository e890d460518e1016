#pragma once
// The autoplay player in a frame loop it does not run (the browser's, asked for with ?autoplay):
// once the player has started a run from the start tile, it takes the board's tiles every frame
// and, as the sim does, declines the revive offer, so the run plays to its end by itself and ends
// on the result screen. Each board gets a fresh player, so a tile limit counts per run.
#include <optional>

#include "app/sim/AutoPlayer.h"
#include "engine/core/Component.h"
#include "game/board/SingleTileGenerator.h"

namespace quartet {

class AutoPlay : public engine::Component {
public:
    /// Touch only the first N tiles of each run (none: every tile).
    std::optional<int> tileLimit;

    void awake() override;
    void update() override;

private:
    void declineWhenOffered();

    engine::ComponentRef<SingleTileGenerator> board_;
    std::optional<AutoPlayer> player_;
    bool declined_ = false;
    std::optional<engine::Vec2> declinePressed_;  // where the decline button's finger is down; it is lifted there the next frame
};

}  // namespace quartet
