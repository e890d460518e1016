#pragma once
// The board's central component: places chart tiles from pooled prototypes five entries ahead
// of the player, runs the board's frame step (clock, immunity, theme cues, touches, the camera's
// climb) and judges every touch on the tiles.
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/board/SongData.h"

namespace quartet {

class SingleTileGenerator : public engine::Component {
public:
    static inline SingleTileGenerator* instance = nullptr;

    // Scene: prototypes, the lane table and the board's objects.
    engine::ObjectRef singleTile;                           // short tile: collider, tag "Tile Single", effects where TileLayout says
    engine::ObjectRef multiTile;                            // long tile head: collider; hold fill and marker where TileLayout says
    engine::ObjectRef multiTrack;                           // long tile middle piece
    engine::ObjectRef multiEnd;                             // long tile top piece; its TileLayout effect plays when a hold completes
    std::vector<float> XPosition;                           // x of a tile's origin in each lane
    engine::ObjectRef cameraHolder;                         // carries the board camera; climbs at moveSpeed
    engine::ComponentRef<engine::ParticleSystem> missPart;  // a tap on empty board
    engine::ComponentRef<engine::ParticleSystem> laneFX;    // flash in the lane of a newly touched tile
    engine::ComponentRef<engine::Text> finalScore;          // score on the standalone completion panel
    engine::ObjectRef completePanel;                        // the standalone completion panel

    // The chart and the tiles placed from it.
    SongData songData;
    int maxTile = 0;
    float moveSpeed = 0;
    float ogMoveSpeed = 0;
    int gemsToEarn = 0;
    int initTileCount = 5;
    int createdTile = 5;
    int tileCount = 0;
    int multiTileCount = 0;
    engine::ObjectRef tileGenerate;
    engine::ObjectRef MultiTileGenerate;
    engine::Vec2 initColsize;
    engine::Vec2 initColOff;
    int l = 0;

    // Standalone board mode: random tiles.
    float posY = -1.5f;
    int lastIndex = 0;
    int randomMultiCount = 0;
    bool cut = false;
    engine::Vec3 pos;

    // The clock.
    float gameTime = 0;
    bool gamePaused = false;
    float immunityTime = 0;

    // Touch judgement and score.
    engine::Camera* cameraMain = nullptr;
    engine::Touch touch;
    engine::Vec3 touchPosWorld;
    engine::Vec2 touchPosWorld2D;
    std::vector<engine::BoxCollider2D*> hits;
    engine::ObjectRef currTouchedObject;
    engine::ObjectRef lastTouchedObject;
    engine::ObjectRef obj;
    bool partPlay = true;
    bool longTileTapPerfect = false;
    float longTileTapAbove = 0;  // how far above its origin that first touch landed: its judgement's timing
    int vText = 0;
    int perfectTap = 0;
    int greatTap = 0;
    int goodTap = 0;
    int tapCount = 0;
    int recievedTile = 0;
    int point = 0;
    int stars = 0;

    void awake() override;
    void start() override;
    void update() override;

    /// Places the first chart entries, when the start tile is released.
    void spawnTile();
    /// Places the next chart entry, if any is left.
    void CreateNextTile();
    /// Places one short tile at pos.
    void SingleTile(engine::Vec3 pos);
    /// Places one long tile of n pieces stacked up from pos; returns its height.
    float MultiTile(engine::Vec3 pos, int randomMultiCount);
    /// Fires the next theme cue when its time has come.
    void ColorChange();
    /// Places one random tile (standalone board mode).
    void EndlessTileGeneration();
    /// Destroys the tile 3 s of game time later.
    void DeleteTile(const engine::ObjectRef& tile);
    /// Returns to the state of a fresh run.
    void ResetFunction();
    /// The camera holder's climb for this frame.
    void Movement();
    /// Handles every touch of this frame.
    void DestroyTile();
    void OnTileTap();
    void OnTileHold();

private:
    void placeEntry(const TileData& entry);
    void judgeShortTile(engine::GameObject& tile);
    void holdLongTile(engine::GameObject& head);
    void payHoldBonus(engine::GameObject& head);
    engine::Routine DeleteAfter(engine::ObjectRef tile);
};

}  // namespace quartet
