/*
 * Places objects from the pool on the board by two routes. The plain Create walks the chart
 * through GeneratePos, which advances currentIndex and reports an entry's column and time. The
 * other Create ignores the chart and draws random lanes. Both get their objects from takeGem and
 * stop at its first null.
 */
#include "game/board/Gems.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "game/board/ObjectPool.h"
#include "game/board/SingleTileGenerator.h"

namespace quartet {

namespace {
constexpr float GEM_ABOVE_TILE = 1.2f;
}  // namespace

void Gems::awake() { bindInstance(instance); }

void Gems::Create() {
    SingleTileGenerator* generator = SingleTileGenerator::instance;
    if (!generator) {
        engine::logWarning("no gems are laid out: the board has no tile generator");
        return;
    }
    if (generator->gemsToEarn <= 0 || generator->songData.tileData.empty()) return;
    for (int i = 0; i < generator->gemsToEarn; ++i) {
        const engine::Vec2 pos = GeneratePos();
        // Entries that carry no tile may name any column; such a gem has no lane to stand in.
        if (!(pos.x >= 0 && pos.x < static_cast<float>(LANE_COUNT))) continue;
        engine::GameObject* g = takeGem();
        // takeGem returns null only when the pool or the prototype is missing, so later gems would
        // fail too and repeat the warning.
        if (!g) return;
        // The entry's time serves unscaled as world height: with the default xValues, column 2 at
        // time 10 puts the gem at x 0.7, y 11.2.
        g->transform().setPosition({xValues[static_cast<std::size_t>(pos.x)], pos.y + GEM_ABOVE_TILE, 0});
        g->setActive(true);
    }
}

void Gems::Create(int toEarn, float lastobj) {
    if (toEarn <= 0) return;
    const float step = lastobj / static_cast<float>(toEarn);
    float y = step;
    for (int i = 0; i < toEarn; ++i) {
        const int lane = engine::random().range(0, LANE_COUNT);
        engine::GameObject* g = takeGem();
        if (!g) return;
        g->transform().setPosition({xValues[static_cast<std::size_t>(lane)], y, gem->transform().position().z});
        g->setActive(true);
        // The random part stays in y, so one gem's shift carries on to those after it.
        y += step + static_cast<float>(engine::random().range(-1, 1));
    }
}

engine::Vec2 Gems::GeneratePos() {
    SingleTileGenerator* generator = SingleTileGenerator::instance;
    if (!generator || generator->songData.tileData.empty()) return {};
    const auto& entries = generator->songData.tileData;
    const int count = static_cast<int>(entries.size());
    // 100 entries and 8 gems give a step of 12, so a walk from 0 visits 12, 24 and on to 96. With
    // fewer entries than gems the step is 0 and the index stays put.
    const int step = generator->gemsToEarn != 0 ? count / generator->gemsToEarn : 0;
    currentIndex = std::clamp(currentIndex + step, 0, count - 1);
    const TileData& entry = entries[static_cast<std::size_t>(currentIndex)];
    return {static_cast<float>(entry.column), entry.time};
}

engine::GameObject* Gems::takeGem() {
    if (!ObjectPool::instance || !gem) {
        engine::logWarning(ObjectPool::instance ? "no gems are laid out: the gem prototype is not set"
                                                : "no gems are laid out: the board has no object pool");
        return nullptr;
    }
    return &ObjectPool::instance->GetPooledObjects(*gem);
}

}  // namespace quartet
