#pragma once
// Lays the song's gem reward out on the board as markers floating above chart tiles; nothing
// collects them, the wallet is paid when the song completes.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/common/TileData.h"

namespace quartet {

class Gems : public engine::Component {
public:
    static inline Gems* instance = nullptr;  // set in awake, cleared when this one is destroyed

    engine::ObjectRef gem;                                              // scene: prototype tagged "gem"
    std::array<float, LANE_COUNT> xValues{-2.01f, -0.7f, 0.7f, 2.01f};  // x of a gem in each lane
    int currentIndex = 0;                                               // chart entry of the latest gem

    void awake() override;

    /// Lays out the generator's gemsToEarn gems above chart entries spread along the chart.
    void Create();
    /// Lays out toEarn gems in random lanes, spread over lastobj world units.
    void Create(int toEarn, float lastobj);
    /// Steps currentIndex along the chart; x is that entry's column, y its time.
    engine::Vec2 GeneratePos();

private:
    engine::GameObject* takeGem();
};

}  // namespace quartet
