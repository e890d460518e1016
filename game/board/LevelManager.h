#pragma once
// Shows one of the board's prepared visual sets and hides the others.
#include <vector>

#include "engine/core/Component.h"
#include "game/board/LevelManagerData.h"

namespace quartet {

class LevelManager : public engine::Component {
public:
    static inline LevelManager* instance = nullptr;  // set in awake, cleared when this one is destroyed

    std::vector<LevelManagerData> levelManagerDataList;  // scene: the prepared visual sets
    int currIndex = 0;                                   // scene: the set to show
    LevelManagerData levelManagerData;                   // the selected set

    void awake() override;
    void start() override;
};

}  // namespace quartet
