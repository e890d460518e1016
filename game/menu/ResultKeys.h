#pragma once
// The desktop's key on the result panel: R presses Retry once the panel's buttons show, as a click
// would (the same song again, its revive available again).
#include "engine/core/Component.h"

namespace quartet {

class ResultKeys : public engine::Component {
public:
    void update() override;
};

}  // namespace quartet
