#pragma once
// Turns its interface element about z, continuing from whatever angle it has.
#include "engine/core/Component.h"

namespace quartet {

class LoadingCircle : public engine::Component {
public:
    float speed = 5;  // degrees per second

    void update() override;
};

}  // namespace quartet
