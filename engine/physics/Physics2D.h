#pragma once
// Queries and trigger entry over every box collider, in collider creation order. After each
// fixed step, every pair of an enabled trigger and another collider that overlap now and did not
// in the previous step raises onTriggerEnter2D on the trigger's components, once per entry.
//
// Point queries and trigger pairs look only at the colliders in the rows of the world (bands of
// ROW_HEIGHT along y) that the point or the trigger's box crosses. The index is brought up to date
// before each query, so a collider moved, resized or added a moment ago is found where it is now;
// a collider too tall for the rows, or with a box that is not finite, is looked at every time.
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"

namespace quartet::engine {

class BoxCollider2D;

/// What a ray hit first.
struct RaycastHit2D {
    /// The collider hit.
    BoxCollider2D* collider;
    /// Where the ray entered its box (the origin, when it starts inside).
    Vec2 point;
    /// How far along the ray that is.
    float distance;
};

class Physics2D {
public:
    /// The height of a row of the index, in world units: about a tile.
    static constexpr float ROW_HEIGHT = 2.0f;

    /// Every collider containing the point, in creation order.
    std::vector<BoxCollider2D*> overlapPointAll(Vec2 point);
    /// The first collider along the ray within the distance; for a zero-length ray (or a zero
    /// direction), the first collider at the origin in creation order.
    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity());

private:
    friend class Engine;
    friend class BoxCollider2D;

    // Runs trigger entry; the engine calls it after each fixed step.
    void step();
    // Colliders enlist when made and leave when destroyed; the id orders them by creation.
    std::uint32_t add(BoxCollider2D& collider);
    void remove(BoxCollider2D& collider);
    // A collider's size or offset changed.
    void reshaped() { stale_ = true; }

    static std::uint64_t pairKey(const BoxCollider2D& trigger, const BoxCollider2D& other);

    void refresh();
    void reindex(BoxCollider2D& collider);
    void unindex(BoxCollider2D& collider);
    // The colliders in the rows a band of y crosses, and the wide ones, in creation order.
    const std::vector<BoxCollider2D*>& candidates(float low, float high);

    std::vector<BoxCollider2D*> colliders_;  // creation order
    std::unordered_map<std::int64_t, std::vector<BoxCollider2D*>> rows_;
    std::vector<BoxCollider2D*> wide_;
    std::vector<BoxCollider2D*> scratchCandidates_;
    std::uint64_t refreshedAt_ = 0;  // the transform clock's reading at the last refresh
    bool stale_ = true;              // a collider came, went or changed its shape since then
    std::unordered_set<std::uint64_t> overlapping_;
    std::unordered_set<std::uint64_t> scratchOverlapping_;  // reused each step to spare allocations
    std::uint32_t nextId_ = 1;
};

}  // namespace quartet::engine
