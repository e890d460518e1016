#pragma once
// Queries and trigger entry over every box collider, in collider creation order. After each
// fixed step, every pair of an enabled trigger and another collider that overlap now and did not
// in the previous step raises onTriggerEnter2D on the trigger's components, once per entry.
#include <cstdint>
#include <limits>
#include <optional>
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
    /// Every collider containing the point, in creation order.
    std::vector<BoxCollider2D*> overlapPointAll(Vec2 point) const;
    /// The first collider along the ray within the distance; for a zero-length ray (or a zero
    /// direction), the first collider at the origin in creation order.
    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity()) const;

private:
    friend class Engine;
    friend class BoxCollider2D;

    // Runs trigger entry; the engine calls it after each fixed step.
    void step();
    // Colliders enlist when made and leave when destroyed; the id orders them by creation.
    std::uint32_t add(BoxCollider2D& collider);
    void remove(BoxCollider2D& collider);

    static std::uint64_t pairKey(const BoxCollider2D& trigger, const BoxCollider2D& other);

    std::vector<BoxCollider2D*> colliders_;
    std::unordered_set<std::uint64_t> overlapping_;
    std::unordered_set<std::uint64_t> scratchOverlapping_;  // reused each step to spare allocations
    std::uint32_t nextId_ = 1;
};

}  // namespace quartet::engine
