#pragma once
// A player for headless runs that sees the scene (objects, positions, tags) but acts only through
// touches. Each frame it takes, in creation order, the tiles it has not touched yet whose touch
// point is on screen above the miss line: a short tile gets a finger at its perfect band, lifted
// the next frame; a long tile gets a finger near its origin that stays still on the screen until
// the tile's hold has completed, then is lifted the next frame.
#include <optional>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/GameObject.h"

namespace quartet {

class AutoPlayer {
public:
    /// Touches at most `tileLimit` tiles (none: every tile).
    AutoPlayer(headless::HeadlessDriver& driver, std::optional<int> tileLimit);

    /// Lifts the finger over the start tile (down now, up next frame).
    bool releaseStartTile();
    /// Looks at the scene and queues this frame's touches; call before each frame.
    void act();
    /// Tiles touched so far.
    int touched() const { return touched_; }

private:
    struct Hold {
        engine::ObjectRef head;
        int finger;
        engine::Vec2 screen;
        bool markerSeen = false;
    };

    bool canTouchMore() const { return !limit_ || touched_ < *limit_; }
    bool alreadyTaken(const engine::GameObject& tile) const;
    std::optional<engine::Vec2> touchPoint(const engine::GameObject& tile, float above) const;
    void releaseFinishedHolds();
    void takeNewTiles();

    headless::HeadlessDriver& driver_;
    std::optional<int> limit_;
    int touched_ = 0;
    int nextFinger_ = 1;
    std::vector<engine::ObjectRef> taken_;
    std::vector<Hold> holds_;
};

}  // namespace quartet
