/*
 * Runs the board of a song: it lays tiles, moves the camera holder up past them and turns touches
 * into points. With a GFWUIManager the tiles come from the parsed chart, and a newly touched tile
 * brings in the next entry; without one, update lays random tiles up to a limit. The touch methods
 * work through shared members: DestroyTile fills touch, touchPosWorld and hits for the tap and
 * hold methods, and lastTouchedObject decides whether a tile is new. start has to run before tiles
 * are laid, since it reads the chart and saves the long tile's collider shape.
 */
#include "game/board/SingleTileGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Hierarchy.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/GFW_Variables.h"
#include "game/board/Home.h"
#include "game/board/Missed.h"
#include "game/board/ObjectPool.h"
#include "game/board/PointUpdate.h"
#include "game/board/RunStats.h"
#include "game/board/TapTiming.h"
#include "game/board/Utils.h"
#include "game/board/VibrationManager.h"
#include "game/menu/CurrencyManager.h"
#include "game/menu/GFWUIManager.h"
#include "game/menu/PlayerSettings.h"
#include "game/scenes/TileLayout.h"
#include "game/theme/ThemeManager.h"

namespace quartet {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Seconds a touched tile stays after another one has been touched.
constexpr float TILE_DELETE_DELAY = 3.0f;
constexpr int STANDALONE_TILE_LIMIT = 24;  // tiles are generated while tileCount is at most this
constexpr int LONG_TILE_EVERY = 10;        // standalone: the tile placed at each multiple is long
constexpr int LEVEL_PAIR_EVERY = 6;        // standalone: a short tile at each multiple gets a level neighbour
constexpr float LONG_TILE_GAP = 0.05f;
constexpr float STANDALONE_FIRST_Y = -1.5f;
// Float frame times leave a few microseconds behind: 180 frames of 1/60 s must end 3 s of immunity.
constexpr float IMMUNITY_TOLERANCE = 1e-4f;
constexpr float GREAT_BAND = TapTiming::GREAT_BAND;      // distance from the origin below which a hit is great
constexpr float PERFECT_BAND = TapTiming::PERFECT_BAND;  // ... and below which it is perfect
constexpr float LANE_CENTRE = 0.673f;  // from a tile's origin to its lane's centre
// How far the hold marker must get above the origin of the long tile's last child. The marker
// rides 1 above the finger, so the finger itself has to get 1 above that origin.
constexpr float HOLD_COMPLETE_ABOVE_TOP = 2.0f;
constexpr float MARKER_ABOVE_FINGER = 1.0f;
const Vec3 MARKER_START{2.32f, 4.14f, 0};
// No height, so the hold fill of a newly laid long tile starts out empty.
const Vec3 FRESH_PIECE_SCALE{0.1f, 0, 1};

// Height of an object's sprite in the world (0 when it has none).
float spriteHeight(const GameObject& o) {
    auto* sprite = o.getComponent<engine::SpriteRenderer>();
    // Extents are half sizes, hence the doubling.
    return sprite ? sprite->bounds().extents.y * 2 : 0;
}

void hapticPulse() {
    if (VibrationManager::instance) VibrationManager::instance->HapticVibration(engine::HapticType::LightImpact);
}

// With strict taps a tap on a lane with no tile under it ends the run as a missed tile does, and
// is forgiven the same way while the revive's immunity lasts.
void missEmptyTap() {
    Missed* missed = Missed::instance;
    if (!missed) return;
    RunStats* stats = RunStats::instance;
    if (missed->immunityEnabled) {
        if (stats) stats->forgiven();
        return;
    }
    missed->hitC += 1;
    if (stats) stats->missed();
}

void playAt(engine::ParticleSystem* effect, Vec3 position) {
    // Accepting null lets callers pass the result of effectOf or an unset effect straight in.
    if (!effect) return;
    effect->transform().setPosition(position);
    effect->play();
}

// The effect of one of a tile's elements; nullptr when the tile lacks it.
engine::ParticleSystem* effectOf(GameObject& tile, const LayoutElement& element) {
    GameObject* found = engine::descendant(&tile, element.path);
    return found ? found->getComponent<engine::ParticleSystem>() : nullptr;
}

}  // namespace

void SingleTileGenerator::awake() { bindInstance(instance); }

void SingleTileGenerator::start() {
    initTileCount = GFW_Variables::START_WITH_THIS_MANY_TILES;
    createdTile = GFW_Variables::START_WITH_THIS_MANY_TILES;
    engine::time().setTimeScale(1);
    gamePaused = false;
    cameraMain = engine::Camera::main();
    if (multiTile) {
        // Keeps the prototype's one-piece collider shape. MultiTile stretches the collider of each
        // head it lays and needs this shape to start from when the pool hands out a used head.
        if (auto* collider = multiTile->getComponent<engine::BoxCollider2D>()) {
            initColsize = collider->size;
            initColOff = collider->offset;
        }
    }
    if (GFWUIManager::instance) {
        auto parsed = SongData::Parse(GFWUIManager::instance->jsonData);
        if (!parsed) {
            engine::logError("the chart of this song cannot be played: " + parsed.error().message);
            // An unreadable chart leaves an empty song, so maxTile becomes 0 and no chart tiles
            // are laid.
            songData = SongData{};
        } else {
            songData = std::move(parsed.value());
        }
        maxTile = static_cast<int>(songData.tileData.size());
        moveSpeed = ogMoveSpeed = songData.speed;
        gemsToEarn = songData.header.gemsToEarn;
        if (CurrencyManager::instance) CurrencyManager::instance->gemsPerReview = gemsToEarn / 2;
    }
    partPlay = true;
}

// ---- the frame step ----

void SingleTileGenerator::update() {
    if (!GFWUIManager::instance && !gamePaused && tileCount <= STANDALONE_TILE_LIMIT) EndlessTileGeneration();
    if (gamePaused || !Home::instance || !Home::instance->started) return;
    const float dt = engine::time().deltaTime();
    gameTime += dt;
    if (immunityTime > 0) {
        immunityTime -= dt;
        if (immunityTime <= IMMUNITY_TOLERANCE && Missed::instance) Missed::instance->immunityEnabled = false;
    }
    ColorChange();
    DestroyTile();
    Movement();
}

void SingleTileGenerator::Movement() {
    if (!cameraHolder) return;
    engine::Transform& holder = cameraHolder->transform();
    Vec3 p = holder.position();
    p.y += moveSpeed * engine::time().deltaTime();
    holder.setPosition(p);
}

// ---- placing chart entries ----

void SingleTileGenerator::placeEntry(const TileData& entry) {
    if (entry.column < 0 || entry.column >= static_cast<int>(XPosition.size())) {
        // An entry without pieces would lay nothing anyway, so its lane is not worth a warning.
        if (entry.tileCount >= 1)
            engine::logWarning("a chart entry names lane " + std::to_string(entry.column) + ", which the board does not have");
        multiTileCount = entry.tileCount;
        return;
    }
    const float x = XPosition[static_cast<std::size_t>(entry.column)];
    float y = entry.time;
    if (GFW_Variables::instance && GFW_Variables::instance->DEBUG_MODE && moveSpeed != ogMoveSpeed && ogMoveSpeed != 0)
        y = entry.time * moveSpeed / ogMoveSpeed;
    multiTileCount = entry.tileCount;
    if (entry.tileCount == 1) SingleTile({x, y, 1});
    else MultiTile({x, y, 1}, entry.tileCount);
}

void SingleTileGenerator::spawnTile() {
    // A chart shorter than the opening batch is laid whole.
    const int count = std::min(initTileCount, static_cast<int>(songData.tileData.size()));
    for (int i = 0; i < count; ++i) placeEntry(songData.tileData[static_cast<std::size_t>(i)]);
}

// Continues where spawnTile stopped, since createdTile starts at the size of the opening batch.
// Once the chart is used up the call does nothing.
void SingleTileGenerator::CreateNextTile() {
    if (createdTile >= static_cast<int>(songData.tileData.size())) return;
    placeEntry(songData.tileData[static_cast<std::size_t>(createdTile)]);
    createdTile += 1;
}

void SingleTileGenerator::SingleTile(Vec3 position) {
    if (!ObjectPool::instance || !singleTile) return;
    GameObject& tile = ObjectPool::instance->GetPooledObjects(*singleTile);
    tileGenerate = engine::ObjectRef(tile);
    tile.transform().setPosition(position);
    tile.setActive(true);
    // judgeShortTile switches this collider off, so a tile coming back from the pool must have it
    // switched on to be tappable again.
    if (auto* collider = tile.getComponent<engine::BoxCollider2D>()) collider->setEnabled(true);
    tileCount += 1;
}

// Builds a long tile from a head, pieces - 2 track pieces and an end, stacked upwards by their
// sprite heights, and returns the total height. With 3 pieces the loop lays one track piece at k =
// 2 and the end at k = 3. Returns 0 when nothing could be laid.
float SingleTileGenerator::MultiTile(Vec3 position, int pieces) {
    if (pieces < 1 || !ObjectPool::instance || !multiTile || !multiTrack || !multiEnd) return 0;
    ObjectPool& pool = *ObjectPool::instance;
    GameObject& head = pool.GetPooledObjects(*multiTile);
    MultiTileGenerate = engine::ObjectRef(head);
    // OnTileTap retags a touched head as TileMultiHit. Without this reset a reused head would not
    // count as a new tile.
    head.setTag("Tile Multi");
    auto* collider = head.getComponent<engine::BoxCollider2D>();
    if (collider) {
        collider->offset = initColOff;
        collider->size = initColsize;
    }
    head.transform().setPosition(position);
    head.setActive(true);
    GameObject* fill = engine::descendant(&head, TileLayout::HEAD_HOLD_FILL.path);
    GameObject* marker = engine::descendant(&head, TileLayout::HEAD_HOLD_MARKER.path);
    if (fill && marker) {
        // Clears what an earlier hold left behind. The marker's position decides when a hold is
        // complete, so a marker left high up would complete the next hold at once.
        fill->transform().setLocalScale(FRESH_PIECE_SCALE);
        marker->setActive(false);
        marker->transform().setLocalPosition(MARKER_START);
    }
    if (collider) {
        const float n1 = static_cast<float>(pieces - 1);
        // Multiplies offset and size by the number of pieces, so that the head's collider alone
        // covers the whole tile: with 3 pieces, an offset of 1 and a size of 2 become 3 and 6.
        // This relies on the one-piece shape restored above, or reused heads would keep growing.
        collider->offset = {collider->offset.x, collider->offset.y + collider->offset.y * n1};
        collider->size = {collider->size.x, collider->size.y + collider->size.y * n1};
    }
    tileCount += 1;
    float height = spriteHeight(head);
    float y = position.y + height;
    for (int k = 2; k <= pieces; ++k) {
        GameObject& piece = pool.GetPooledObjects(k == pieces ? *multiEnd : *multiTrack);
        piece.transform().setPosition({position.x, y, position.z});
        piece.setActive(true);
        // The end is attached last, and the hold methods take the head's last child as the top of
        // the tile.
        piece.transform().setParent(&head.transform());
        const float h = spriteHeight(piece);
        y += h;
        height += h;
    }
    return height;
}

// Applies at most one colour change per frame, with l as the index of the next one. Changes must
// be in order of time, because an entry that is not yet due holds back those after it.
void SingleTileGenerator::ColorChange() {
    if (l >= static_cast<int>(songData.colorChange.size())) return;
    if (gameTime < songData.colorChange[static_cast<std::size_t>(l)].changeTime) return;
    if (ThemeManager::instance) ThemeManager::instance->ChangeColor();
    l += 1;
}

void SingleTileGenerator::EndlessTileGeneration() {
    engine::Random& random = engine::random();
    int i = random.range(0, LANE_COUNT);
    randomMultiCount = random.range(2, 4);
    while (i == lastIndex) i = random.range(0, LANE_COUNT);
    if (i >= static_cast<int>(XPosition.size())) return;
    // The count before this tile is laid picks the long tiles, while the pair test below uses the
    // count after it. With 10 tiles down the next is long; the short tile that brings the count to
    // 6 leaves posY alone, so the seventh lies level with it.
    const int c = tileCount;
    pos = {XPosition[static_cast<std::size_t>(i)], posY, 0};
    if (c > 0 && c % LONG_TILE_EVERY == 0) {
        posY += MultiTile(pos, randomMultiCount) + LONG_TILE_GAP;
        cut = true;
    } else {
        SingleTile(pos);
        cut = false;
        if (!(tileCount > 0 && tileCount % LEVEL_PAIR_EVERY == 0)) posY += random.range(2.5f, 5.0f);
    }
    lastIndex = i;
}

void SingleTileGenerator::DeleteTile(const engine::ObjectRef& tile) {
    if (!tile) return;
    startRoutine(DeleteAfter(tile));
}

engine::Routine SingleTileGenerator::DeleteAfter(engine::ObjectRef tile) {
    co_await engine::wait(TILE_DELETE_DELAY);
    // The tile may have gone during the wait, so the reference is tested again.
    if (tile) engine::destroy(*tile);
}

void SingleTileGenerator::ResetFunction() {
    tapCount = recievedTile = stars = point = tileCount = multiTileCount = l = 0;
    gameTime = 0;
    initTileCount = createdTile = GFW_Variables::START_WITH_THIS_MANY_TILES;
    if (cameraHolder) cameraHolder->transform().setPosition({0, 0, 0});
    moveSpeed = songData.speed;
    if (completePanel) completePanel->setActive(false);
    gamePaused = false;
    // If either reference survived the restart, the same pooled object laid again could be taken
    // for a tile already touched or already paid.
    obj = nullptr;
    lastTouchedObject = nullptr;
    // A restarted standalone board lays its random tiles from the bottom again, as the first run
    // did, and keeps the first one out of the start tile's lane.
    posY = STANDALONE_FIRST_Y;
    lastIndex = 0;
}

// ---- touch judgement ----

void SingleTileGenerator::DestroyTile() {
    if (!cameraMain) return;
    const std::vector<engine::Touch> touches = engine::input().touches();
    for (const engine::Touch& t : touches) {
        touch = t;
        touchPosWorld = cameraMain->screenToWorldPoint({t.position.x, t.position.y, 0});
        touchPosWorld2D = touchPosWorld.xy();
        hits = engine::engine().physics().overlapPointAll(touchPosWorld2D);
        // Gems float over tiles: a touch on one must not count as a received tile.
        std::erase_if(hits, [](engine::BoxCollider2D* c) { return c->gameObject().compareTag("gem"); });
        if (t.phase == engine::TouchPhase::Began) OnTileTap();
        else OnTileHold();
    }
}

// Handles a new touch: a tap over the interface is ignored, a tap on nothing is a miss effect and
// perhaps a strict miss, and otherwise each collider under the finger is dealt with. The first
// touch of a tile counts it as received and lays the next chart entry.
void SingleTileGenerator::OnTileTap() {
    if (Utils::IsPointerOverUIObject(touch.position)) return;
    if (hits.empty()) {
        playAt(missPart.get(), {touchPosWorld.x, touchPosWorld.y, 0});
        if (PlayerSettings::strictTaps()) missEmptyTap();
        return;
    }
    const std::vector<engine::BoxCollider2D*> current = hits;
    for (engine::BoxCollider2D* hit : current) {
        GameObject& object = hit->gameObject();
        currTouchedObject = engine::ObjectRef(object);
        const bool isNew = lastTouchedObject.get() != &object;
        if (isNew && !object.compareTag("TileMultiHit") && !object.compareTag("dead")) {
            tapCount += 1;
            recievedTile += 1;
            if (RunStats::instance) RunStats::instance->touched();
            CreateNextTile();
            if (laneFX) {
                const Vec3 at = laneFX->transform().position();
                // Moves the effect sideways to the lane of the touched tile and keeps its height.
                playAt(laneFX.get(), {object.transform().position().x + LANE_CENTRE, at.y, 0});
            }
        }
        hapticPulse();
        if (object.compareTag("Tile Single")) {
            judgeShortTile(object);
        } else if (object.compareTag("Tile Multi")) {
            // The new tag lets OnTileHold recognise the tile, and keeps a second tap on it from
            // being counted or paid again.
            object.setTag("TileMultiHit");
            point += GFW_Variables::POINTS_PER_LONG_TILE_TAP;
            if (PointUpdate::instance) {
                PointUpdate::instance->UpdatePoint(point);
                PointUpdate::instance->Progress();
                PointUpdate::instance->ProgressCheck(recievedTile, maxTile, point);
            }
            // The judgement of a long tile is fixed by this first tap but paid by payHoldBonus
            // when the hold completes, so it is kept until then.
            longTileTapAbove = touchPosWorld.y - object.transform().position().y;
            longTileTapPerfect = std::fabs(longTileTapAbove) < GREAT_BAND;
        }
        // Comes after the judging, because judgeShortTile compares the tile with the old
        // lastTouchedObject to see whether it is new. The previous tile is removed only now that
        // another has been touched.
        if (isNew) {
            DeleteTile(lastTouchedObject);
            lastTouchedObject = engine::ObjectRef(object);
        }
    }
}

// Judges a short tile by the distance between the finger and the tile's origin. The great band is
// tested first, so a perfect is a hit outside that band but still inside PERFECT_BAND, and
// anything farther away is good.
void SingleTileGenerator::judgeShortTile(GameObject& tile) {
    hapticPulse();
    const float above = touchPosWorld.y - tile.transform().position().y;
    const float d = std::fabs(above);
    if (d < GREAT_BAND) {
        greatTap += 1;
        vText = 1;
        point += GFW_Variables::POINTS_PER_GREAT;
    } else if (d < PERFECT_BAND) {
        perfectTap += 1;
        vText = 2;
        point += GFW_Variables::POINTS_PER_PERFECT;
    } else {
        goodTap += 1;
        vText = 0;
        point += GFW_Variables::POINTS_PER_GOOD;
    }
    // With its collider off, the tile is not found by later touches and cannot be judged twice.
    if (auto* collider = tile.getComponent<engine::BoxCollider2D>()) collider->setEnabled(false);
    playAt(effectOf(tile, TileLayout::SHORT_HIT_SPLASH), {touchPosWorld.x, touchPosWorld.y, 0});
    if (auto* burst = effectOf(tile, TileLayout::SHORT_BURST)) burst->play();
    point += GFW_Variables::POINTS_PER_SHORT_TILE_TAP;
    if (RunStats::instance) RunStats::instance->judged(tile, vText, above, moveSpeed);
    if (!PointUpdate::instance) return;
    PointUpdate::instance->UpdatePoint(point);
    PointUpdate::instance->Pop(vText);
    if (lastTouchedObject.get() != &tile) {
        PointUpdate::instance->Progress();
        // Runs after all points of this tap are added, so completion is handed the score including
        // the last tile.
        PointUpdate::instance->ProgressCheck(recievedTile, maxTile, point);
    }
}

void SingleTileGenerator::OnTileHold() {
    if (Utils::IsPointerOverUIObject(touch.position) || hits.empty()) return;
    const std::vector<engine::BoxCollider2D*> current = hits;
    for (engine::BoxCollider2D* hit : current) {
        GameObject& object = hit->gameObject();
        currTouchedObject = engine::ObjectRef(object);
        if (object.compareTag("TileMultiHit")) holdLongTile(object);
        // Shows the points for holding together with a hold bonus, which payHoldBonus adds without
        // updating the score display.
        if (PointUpdate::instance) PointUpdate::instance->UpdatePoint(point);
    }
}

// Runs for each frame and touch that holds the tile, and pays holding points each time. The marker
// follows the finger until it is 2 above the top child's origin: with that origin at 10, it must
// stand at 12.
void SingleTileGenerator::holdLongTile(GameObject& head) {
    point += GFW_Variables::POINTS_WHILE_HOLDING_LONG_TILE;
    GameObject* marker = engine::descendant(&head, TileLayout::HEAD_HOLD_MARKER.path);
    if (!marker) return;
    marker->setActive(true);
    // Read before the marker is moved below, so a hold completes on the call after the finger got
    // high enough.
    const float m = marker->transform().position().y;
    const engine::Transform& h = head.transform();
    const float e = h.child(h.childCount() - 1).position().y;
    if (m >= e + HOLD_COMPLETE_ABOVE_TOP) {
        marker->setActive(false);
        // The marker stays where it is after completion, so further holding reaches this point
        // again. obj remembers the head paid last and partPlay is off after a payment, which stops
        // the same head from being paid on each of those frames.
        if (obj.get() != &head) {
            partPlay = true;
            payHoldBonus(head);
        } else if (partPlay) {
            payHoldBonus(head);
        }
        obj = engine::ObjectRef(head);
        return;
    }
    const Vec3 at = marker->transform().position();
    marker->transform().setPosition({at.x, touchPosWorld.y + MARKER_ABOVE_FINGER, 0});
}

void SingleTileGenerator::payHoldBonus(GameObject& head) {
    GameObject& top = head.transform().child(head.transform().childCount() - 1).gameObject();
    if (auto* effect = effectOf(top, TileLayout::END_HOLD_COMPLETE)) effect->play();
    partPlay = false;
    // A completed hold is at least great, since 0 for good is not given here.
    const int judgement = longTileTapPerfect ? 2 : 1;
    if (longTileTapPerfect) {
        perfectTap += 1;
        point += GFW_Variables::POINTS_PER_PERFECT;
    } else {
        greatTap += 1;
        point += GFW_Variables::POINTS_PER_GREAT;
    }
    vText = judgement;
    if (PointUpdate::instance) PointUpdate::instance->Pop(judgement);
    if (RunStats::instance) RunStats::instance->judged(head, judgement, longTileTapAbove, moveSpeed);
}

}  // namespace quartet
