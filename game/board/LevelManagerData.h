#pragma once
// One prepared visual set of the board; the game reads only levelObjects, the rest is scene data.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace quartet {

struct LevelManagerData {
    std::vector<engine::ObjectRef> levelObjects;  // the objects that make up the set
    engine::ObjectRef singleTile;
    engine::ObjectRef multiTileStart;
    engine::ObjectRef multiTileTrack;
    engine::ObjectRef multiTileEnd;
    engine::ObjectRef background;
    engine::ComponentRef<engine::ParticleSystem> hitFx;
    engine::ComponentRef<engine::ParticleSystem> missFx;
    engine::ComponentRef<engine::ParticleSystem> LongTileFx;
};

}  // namespace quartet
