#pragma once
// A player for headless runs that sees the scene (objects, positions, tags) but acts only through
// touches. It keeps its own list of the tiles on the board (the tile generator tells it of each tile
// it places), so a frame looks at those and not at every object. Each frame it takes, in creation
// order, the tiles it has not touched yet whose touch point is on screen above the miss line: a
// short tile gets a finger at its perfect band, lifted the next frame; a long tile gets a finger
// near its origin that stays still on the screen until the tile's hold has completed, then is
// lifted the next frame. It plays headless through the
// driver's scripted touches, or in a real frame loop (the browser's) through the engine's input.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/board/SingleTileGenerator.h"

namespace quartet {

class AutoPlayer {
public:
    /// Touches at most `tileLimit` tiles (none: every tile), through the driver. (Inline, so a
    /// build without the headless driver, the browser's, links the player.)
    AutoPlayer(headless::HeadlessDriver& driver, std::optional<int> tileLimit)
        : AutoPlayer(driver.engine(), tileLimit, [&driver](int finger, engine::Vec2 screen) { driver.tap(finger, screen); }) {}
    /// The same in a frame loop the player does not run: act() is called once a frame, and a
    /// tapped finger is lifted at the next act().
    AutoPlayer(engine::Engine& engine, std::optional<int> tileLimit);

    /// Lifts the finger over the start tile (down now, up next frame).
    bool releaseStartTile();
    /// Looks at the scene and queues this frame's touches; call before each frame.
    void act();
    /// Tiles touched so far.
    int touched() const { return touched_; }

private:
    /// A finger down now and up a frame later.
    using Tap = std::function<void(int finger, engine::Vec2 screen)>;

    AutoPlayer(engine::Engine& engine, std::optional<int> tileLimit, Tap tap);

    struct Hold {
        engine::ObjectRef head;
        int finger;
        engine::Vec2 screen;
        bool markerSeen = false;
    };

    bool canTouchMore() const { return !limit_ || touched_ < *limit_; }
    void tap(int finger, engine::Vec2 screen);
    void liftTapped();
    bool alreadyTaken(const engine::GameObject& tile) const;
    std::optional<engine::Vec2> touchPoint(const engine::GameObject& tile, float above) const;
    void releaseFinishedHolds();
    bool startTileShown() const;
    void listenToTheBoard();
    void note(engine::GameObject& tile);
    void takeNewTiles();

    engine::Engine& engine_;
    Tap scriptedTap_;  // the driver's; none in a frame loop of its own
    std::optional<int> limit_;
    int touched_ = 0;
    int nextFinger_ = 1;
    std::vector<engine::ObjectRef> taken_;
    engine::ComponentRef<SingleTileGenerator> heard_;  // the generator it listens to
    engine::Trackable listening_;                      // owns its entry in the generator's event
    std::vector<engine::ObjectRef> placed_;            // tiles on the board not taken yet, in creation order
    std::vector<Hold> holds_;
    std::vector<std::pair<int, engine::Vec2>> tapped_;  // in a frame loop of its own: fingers to lift at the next act()
};

}  // namespace quartet
