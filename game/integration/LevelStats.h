#pragma once
// Counts the distinct levels played and the sessions, and hands the counts to the milestone
// reporting. The first one created lives across scene loads; a later one destroys its object.
#include <string>

#include "engine/core/Component.h"

namespace quartet {

class LevelStats : public engine::Component {
public:
    static inline LevelStats* instance = nullptr;  // the one counter

    std::string difficulty;
    bool Level_Based_Game = false;    // scene: count levels
    bool Session_Based_Game = false;  // scene: count sessions

    void awake() override;
    void start() override;

    /// A level at a difficulty was played: counts it once per installation, and counts the session.
    void UpdateLevelPlayed(const std::string& diff, int level);

private:
    int levelsPlayed = 0;
};

}  // namespace quartet
