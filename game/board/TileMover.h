#pragma once
// Moves its object down the board at the board's speed, every fixed step while the run is going.
#include "engine/core/Component.h"

namespace quartet {

class TileMover : public engine::Component {
public:
    void fixedUpdate() override;
};

}  // namespace quartet
