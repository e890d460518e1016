/*
 * Answers point and ray queries and raises trigger entry by scanning the full list of enlisted
 * colliders, skipping those that do not take part. The list holds plain pointers that the
 * colliders add and remove themselves. Between steps only the set of overlapping pairs is kept,
 * and comparing it with the new set tells which pairs have just met.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

namespace quartet::engine {

std::uint32_t Physics2D::add(BoxCollider2D& collider) {
    colliders_.push_back(&collider);
    return nextId_++;
}

void Physics2D::remove(BoxCollider2D& collider) { std::erase(colliders_, &collider); }

std::vector<BoxCollider2D*> Physics2D::overlapPointAll(Vec2 point) const {
    std::vector<BoxCollider2D*> hits;
    for (BoxCollider2D* c : colliders_)
        if (c->takesPart() && c->worldBounds().contains(point)) hits.push_back(c);
    return hits;
}

namespace {

// Slab test: the distance along a unit direction at which the ray enters the box, if it does.
std::optional<float> entryDistance(const Bounds& box, Vec2 origin, Vec2 dir) {
    // tMin starts at 0, so a ray that starts inside enters at 0 and a box behind the origin gives
    // tMax below tMin, a miss. For a box from (2, -1) to (4, 1) and a ray from (0, 0) along +x,
    // the x axis gives 2 to 4, the y axis only checks that 0 lies within -1 to 1, and the result
    // is 2.
    float tMin = 0, tMax = std::numeric_limits<float>::infinity();
    const float o[2] = {origin.x, origin.y}, d[2] = {dir.x, dir.y};
    const Vec2 lo = box.min(), hi = box.max();
    const float l[2] = {lo.x, lo.y}, h[2] = {hi.x, hi.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (o[axis] < l[axis] || o[axis] > h[axis]) return std::nullopt;
            continue;
        }
        float t1 = (l[axis] - o[axis]) / d[axis], t2 = (h[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

}  // namespace

std::optional<RaycastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction, float distance) const {
    const float length = std::hypot(direction.x, direction.y);
    if (length == 0 || distance == 0) {
        for (BoxCollider2D* c : colliders_)
            if (c->takesPart() && c->worldBounds().contains(origin)) return RaycastHit2D{c, origin, 0};
        return std::nullopt;
    }
    // Unit length makes the entry distance a world distance: (3, 4) becomes (0.6, 0.8).
    const Vec2 dir = direction * (1.0f / length);
    std::optional<RaycastHit2D> best;
    for (BoxCollider2D* c : colliders_) {
        if (!c->takesPart()) continue;
        auto t = entryDistance(c->worldBounds(), origin, dir);
        if (!t || *t > distance) continue;
        // The strict comparison lets the collider created first win a tie.
        if (!best || *t < best->distance) best = RaycastHit2D{c, origin + dir * *t, *t};
    }
    return best;
}

std::uint64_t Physics2D::pairKey(const BoxCollider2D& trigger, const BoxCollider2D& other) {
    // The order matters: two triggers with ids 3 and 7 that overlap give two different keys, so
    // each is told about the other.
    return (static_cast<std::uint64_t>(trigger.id()) << 32) | other.id();
}

void Physics2D::step() {
    struct Entry {
        BoxCollider2D* trigger;
        BoxCollider2D* other;
    };
    std::unordered_set<std::uint64_t>& now = scratchOverlapping_;
    now.clear();
    std::vector<Entry> entries;
    for (BoxCollider2D* t : colliders_) {
        if (!t->isTrigger || !t->takesPart()) continue;
        const Bounds tb = t->worldBounds();
        for (BoxCollider2D* c : colliders_) {
            if (c == t || &c->gameObject() == &t->gameObject() || !c->takesPart()) continue;
            if (!tb.overlaps(c->worldBounds())) continue;
            const std::uint64_t key = pairKey(*t, *c);
            now.insert(key);
            if (!overlapping_.count(key)) entries.push_back({t, c});
        }
    }
    // Swapped before any callback runs; the old set is cleared at the next step. Entries are
    // raised only after the scan because a callback that creates a collider would grow colliders_
    // in the middle of the loops.
    overlapping_.swap(now);
    // Callbacks may disable or destroy colliders: each entry is checked again before it is raised.
    // Destruction is deferred to the end of the frame, so the pointers stay valid here.
    for (const Entry& e : entries) {
        if (!e.trigger->takesPart() || !e.other->takesPart()) continue;
        const auto& components = e.trigger->gameObject().components();
        const std::size_t count = components.size();
        // Walking by index up to a count taken beforehand copes with callbacks that add
        // components; the added ones do not get this event.
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *components[i];
            if (c.isActiveAndEnabled()) c.onTriggerEnter2D(*e.other);
        }
    }
}

}  // namespace quartet::engine
