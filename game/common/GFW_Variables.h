#pragma once
// The game's fixed tuning values and build switches. The first one created lives across scene
// loads until the application quits; a later duplicate destroys its own object at creation.
#include <string>

#include "engine/core/Component.h"

namespace quartet {

class GFW_Variables : public engine::Component {
public:
    static inline GFW_Variables* instance = nullptr;  // the one live constants component

    static constexpr int REVIEW_COUNTDOWN_TIME = 5;
    static constexpr int INITIAL_GEMS = 150;
    static constexpr int START_WITH_THIS_MANY_TILES = 5;
    static constexpr int POINTS_WHILE_HOLDING_LONG_TILE = 5;
    static constexpr int POINTS_PER_SHORT_TILE_TAP = 40;
    static constexpr int POINTS_PER_LONG_TILE_TAP = 10;
    static constexpr int POINTS_PER_PERFECT = 100;
    static constexpr int POINTS_PER_GREAT = 80;
    static constexpr int POINTS_PER_GOOD = 60;
    static constexpr int RESUME_COUNTDOWN_TIME = 3;
    static constexpr float IMMUNITY_TIME = 3.0f;

    // Settings, filled by the scene from the configuration: never constants of the code.
    std::string DATABASE_URL;  // the song database's base URL, no trailing slash
    std::string AUTH_KEY;      // the database access secret; never logged

    // Switches, set in the scene.
    bool IS_PRODUCTION = true;
    bool DEBUG_MODE = false;
    bool PRINT_DEBUG_LOG = true;

    int skipReviewCountDown() const { return REVIEW_COUNTDOWN_TIME; }
    const std::string& databaseUrl() const { return DATABASE_URL; }
    const std::string& auth() const { return AUTH_KEY; }
    int initialGems() const { return INITIAL_GEMS; }
    int startWithXTiles() const { return START_WITH_THIS_MANY_TILES; }
    int pointsWhileHoldingLongTile() const { return POINTS_WHILE_HOLDING_LONG_TILE; }
    int pointsPerShortTileTap() const { return POINTS_PER_SHORT_TILE_TAP; }
    int pointsPerLongTileTap() const { return POINTS_PER_LONG_TILE_TAP; }
    int pointsPerfect() const { return POINTS_PER_PERFECT; }
    int pointsGreat() const { return POINTS_PER_GREAT; }
    int pointsGood() const { return POINTS_PER_GOOD; }
    int timeResumeCountDown() const { return RESUME_COUNTDOWN_TIME; }
    float timeImmunity() const { return IMMUNITY_TIME; }
    bool isProd() const { return IS_PRODUCTION; }
    bool isDebugMode() const { return DEBUG_MODE; }
    bool debugLog() const { return PRINT_DEBUG_LOG; }

    void awake() override;
};

}  // namespace quartet
