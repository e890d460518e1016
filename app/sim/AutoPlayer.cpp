#include "app/sim/AutoPlayer.h"

#include <algorithm>

#include "app/sim/ScreenPoints.h"
#include "engine/core/Hierarchy.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/board/Home.h"
#include "game/board/Missed.h"
#include "game/layouts/TileLayout.h"

namespace quartet {

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr float LANE_CENTRE = 0.673f;
constexpr float SHORT_TOUCH_ABOVE = 1.4f;  // inside the perfect band
constexpr float LONG_TOUCH_ABOVE = 0.5f;   // a perfect first touch of a long tile

bool isTile(const GameObject& o) {
    if (!o.activeInHierarchy() || o.isDestroyed()) return false;
    if (!o.compareTag("Tile Single") && !o.compareTag("Tile Multi")) return false;
    const auto* collider = o.getComponent<engine::BoxCollider2D>();
    return collider && collider->takesPart();
}

// Objects are made in the order of their colliders: a tile's collider is made with it.
std::uint32_t creationOrder(const engine::ObjectRef& tile) {
    const auto* collider = tile ? tile->getComponent<engine::BoxCollider2D>() : nullptr;
    return collider ? collider->id() : 0;
}

// The top of the miss trigger in the world.
float missLine() {
    // With no miss trigger the line lies far below any board, so touchPoint turns down no tile
    // because of it.
    if (!Missed::instance) return -1e30f;
    const auto* trigger = Missed::instance->getComponent<engine::BoxCollider2D>();
    return trigger ? trigger->worldBounds().max().y : -1e30f;
}
}  // namespace

AutoPlayer::AutoPlayer(engine::Engine& engine, std::optional<int> tileLimit) : engine_(engine), limit_(tileLimit) {}

AutoPlayer::AutoPlayer(engine::Engine& engine, std::optional<int> tileLimit, Tap tap)
    : engine_(engine), scriptedTap_(std::move(tap)), limit_(tileLimit) {}

bool AutoPlayer::releaseStartTile() {
    const auto screen = screenPoints::startTile();
    if (!screen) return false;
    tap(nextFinger_++, *screen);
    return true;
}

void AutoPlayer::tap(int finger, Vec2 screen) {
    if (scriptedTap_) return scriptedTap_(finger, screen);
    engine_.input().fingerDown(finger, screen);
    tapped_.emplace_back(finger, screen);
}

void AutoPlayer::liftTapped() {
    for (const auto& [finger, screen] : tapped_) engine_.input().fingerUp(finger, screen);
    tapped_.clear();
}

bool AutoPlayer::alreadyTaken(const GameObject& tile) const {
    return std::any_of(taken_.begin(), taken_.end(), [&](const engine::ObjectRef& r) { return r.get() == &tile; });
}

// A short tile with its origin at (1, 2) is touched at (1.673, 3.4) in the world; a miss line at
// 3.4 or higher rules it out.
std::optional<Vec2> AutoPlayer::touchPoint(const GameObject& tile, float above) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const engine::Vec3 origin = tile.transform().position();
    const engine::Vec3 world{origin.x + LANE_CENTRE, origin.y + above, 0};
    const engine::Bounds view = camera->visibleBounds();
    if (world.y <= missLine() || !view.contains(world.xy())) return std::nullopt;
    const Vec2 screen = camera->worldToScreenPoint(world).xy();
    // A finger there would press the pause button or another interface element instead.
    if (engine::EventSystem* events = engine::EventSystem::current(); events && events->isPointerOver(screen)) return std::nullopt;
    return screen;
}

void AutoPlayer::act() {
    liftTapped();
    // A player starts tapping once the start tile has gone from the board.
    if (startTileShown()) return;
    std::erase_if(taken_, [](const engine::ObjectRef& r) { return !r; });
    releaseFinishedHolds();
    listenToTheBoard();
    takeNewTiles();
}

bool AutoPlayer::startTileShown() const {
    // The board's own start tile, without a walk of every object; anything else is looked for.
    if (const GameObject* start = Home::instance ? Home::instance->startTile.get() : nullptr)
        return start->activeInHierarchy() && !start->isDestroyed() && start->compareTag("Start Tile");
    return engine_.findWithTag("Start Tile") != nullptr;
}

// A new board (a new scene, a retry) has a new generator: the player listens to it and takes in the
// tiles it placed before.
void AutoPlayer::listenToTheBoard() {
    SingleTileGenerator* generator = SingleTileGenerator::instance;
    if (heard_.get() == generator) return;
    heard_ = engine::ComponentRef<SingleTileGenerator>(generator);
    placed_.clear();
    if (!generator) return;
    generator->onTilePlaced.add(&listening_, [this](GameObject& tile) { note(tile); });
    engine_.forEachObject([&](GameObject& o) {
        if (isTile(o)) note(o);
    });
}

void AutoPlayer::note(GameObject& tile) {
    const engine::ObjectRef ref(tile);
    if (std::any_of(placed_.begin(), placed_.end(), [&](const engine::ObjectRef& r) { return r.get() == &tile; })) return;
    const auto at = std::upper_bound(placed_.begin(), placed_.end(), creationOrder(ref),
                                     [](std::uint32_t order, const engine::ObjectRef& r) { return order < creationOrder(r); });
    placed_.insert(at, ref);
}

void AutoPlayer::releaseFinishedHolds() {
    for (auto it = holds_.begin(); it != holds_.end();) {
        GameObject* head = it->head.get();
        GameObject* marker = engine::descendant(head, TileLayout::HEAD_HOLD_MARKER.path);
        if (marker && marker->activeSelf()) it->markerSeen = true;
        const bool complete = it->markerSeen && marker && !marker->activeSelf();
        if (!head || complete) {
            engine_.input().fingerUp(it->finger, it->screen);
            it = holds_.erase(it);
        } else {
            ++it;
        }
    }
}

void AutoPlayer::takeNewTiles() {
    std::erase_if(placed_, [](const engine::ObjectRef& r) { return !r; });
    // A copy: a tile taken leaves the list.
    const std::vector<engine::ObjectRef> placed = placed_;
    for (const engine::ObjectRef& ref : placed) {
        GameObject* tile = ref.get();
        if (!tile || !canTouchMore() || !isTile(*tile) || alreadyTaken(*tile)) continue;
        GameObject& o = *tile;
        const bool isLong = o.compareTag("Tile Multi");
        const auto screen = touchPoint(o, isLong ? LONG_TOUCH_ABOVE : SHORT_TOUCH_ABOVE);
        if (!screen) continue;
        std::erase_if(placed_, [&](const engine::ObjectRef& r) { return r.get() == &o; });
        taken_.emplace_back(o);
        ++touched_;
        const int finger = nextFinger_++;
        if (isLong) {
            engine_.input().fingerDown(finger, *screen);
            holds_.push_back({engine::ObjectRef(o), finger, *screen});
        } else {
            tap(finger, *screen);
        }
    }
}

}  // namespace quartet
