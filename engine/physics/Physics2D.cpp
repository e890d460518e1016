#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

namespace quartet::engine {

namespace {

// A collider crossing more rows than this is kept with the wide ones.
constexpr std::int64_t MOST_ROWS = 64;
// Beyond this the rows' numbers lose their meaning; such a box is wide.
constexpr float FARTHEST_ROW = 1e12f;

bool byCreation(const BoxCollider2D* a, const BoxCollider2D* b) { return a->id() < b->id(); }

// The rows a band of y crosses, widened by a hair so that rounding in Bounds::contains never puts a
// point just outside the rows its box was filed under. Empty when the band is not finite or too tall.
std::optional<std::pair<std::int64_t, std::int64_t>> rowsOf(float low, float high) {
    const float hair = 1e-5f * (1 + std::max(std::fabs(low), std::fabs(high)));
    const float first = std::floor((low - hair) / Physics2D::ROW_HEIGHT), last = std::floor((high + hair) / Physics2D::ROW_HEIGHT);
    if (!(std::fabs(first) < FARTHEST_ROW && std::fabs(last) < FARTHEST_ROW)) return std::nullopt;
    const auto a = static_cast<std::int64_t>(first), b = static_cast<std::int64_t>(last);
    if (b - a >= MOST_ROWS) return std::nullopt;
    return std::pair{a, b};
}

}  // namespace

std::uint32_t Physics2D::add(BoxCollider2D& collider) {
    colliders_.push_back(&collider);
    stale_ = true;
    return nextId_++;
}

void Physics2D::remove(BoxCollider2D& collider) {
    unindex(collider);
    std::erase(colliders_, &collider);
}

void Physics2D::unindex(BoxCollider2D& collider) {
    BoxCollider2D::Rows& rows = collider.rows_;
    if (rows.wide) std::erase(wide_, &collider);
    for (std::int64_t r = rows.low; r <= rows.high; ++r) {
        const auto it = rows_.find(r);
        if (it == rows_.end()) continue;
        std::erase(it->second, &collider);
        if (it->second.empty()) rows_.erase(it);
    }
    rows = {};
}

void Physics2D::reindex(BoxCollider2D& collider) {
    const Bounds b = collider.worldBounds();
    const auto span = rowsOf(b.center.y - b.extents.y, b.center.y + b.extents.y);
    BoxCollider2D::Rows& rows = collider.rows_;
    const std::uint64_t version = collider.boundsVersion_;
    const bool filed = rows.boundsVersion != 0;
    rows.boundsVersion = version;
    if (filed && (span ? (!rows.wide && rows.low == span->first && rows.high == span->second) : rows.wide)) return;
    unindex(collider);
    rows.boundsVersion = version;
    if (!span) {
        rows.wide = true;
        wide_.push_back(&collider);
        return;
    }
    rows.low = span->first;
    rows.high = span->second;
    for (std::int64_t r = rows.low; r <= rows.high; ++r) rows_[r].push_back(&collider);
}

// Files again every collider whose box changed since the last refresh; nothing to do while no
// transform changed and no collider came, went or changed its shape.
void Physics2D::refresh() {
    if (!stale_ && refreshedAt_ == Transform::clock()) return;
    for (BoxCollider2D* c : colliders_)
        if (c->misfiled()) reindex(*c);
    refreshedAt_ = Transform::clock();
    stale_ = false;
}

const std::vector<BoxCollider2D*>& Physics2D::candidates(float low, float high) {
    std::vector<BoxCollider2D*>& found = scratchCandidates_;
    const auto span = rowsOf(low, high);
    if (!span) {
        found = colliders_;
        return found;
    }
    found.assign(wide_.begin(), wide_.end());
    for (std::int64_t r = span->first; r <= span->second; ++r)
        if (const auto it = rows_.find(r); it != rows_.end()) found.insert(found.end(), it->second.begin(), it->second.end());
    std::sort(found.begin(), found.end(), byCreation);
    if (span->first != span->second) found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<BoxCollider2D*> Physics2D::overlapPointAll(Vec2 point) {
    refresh();
    std::vector<BoxCollider2D*> hits;
    for (BoxCollider2D* c : candidates(point.y, point.y))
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

std::optional<RaycastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction, float distance) {
    const float length = std::hypot(direction.x, direction.y);
    if (length == 0 || distance == 0) {
        refresh();
        for (BoxCollider2D* c : candidates(origin.y, origin.y))
            if (c->takesPart() && c->worldBounds().contains(origin)) return RaycastHit2D{c, origin, 0};
        return std::nullopt;
    }
    const Vec2 dir = direction * (1.0f / length);
    std::optional<RaycastHit2D> best;
    for (BoxCollider2D* c : colliders_) {
        if (!c->takesPart()) continue;
        auto t = entryDistance(c->worldBounds(), origin, dir);
        if (!t || *t > distance) continue;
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
    refresh();
    std::unordered_set<std::uint64_t>& now = scratchOverlapping_;
    now.clear();
    std::vector<Entry> entries;
    std::vector<BoxCollider2D*> triggers;
    for (BoxCollider2D* t : colliders_)
        if (t->isTrigger && t->takesPart()) triggers.push_back(t);
    for (BoxCollider2D* t : triggers) {
        const Bounds tb = t->worldBounds();
        for (BoxCollider2D* c : candidates(tb.center.y - tb.extents.y, tb.center.y + tb.extents.y)) {
            if (c == t || &c->gameObject() == &t->gameObject() || !c->takesPart()) continue;
            if (!tb.overlaps(c->worldBounds())) continue;
            const std::uint64_t key = pairKey(*t, *c);
            now.insert(key);
            if (!overlapping_.count(key)) entries.push_back({t, c});
        }
    }
    overlapping_.swap(now);
    // Callbacks may disable or destroy colliders: each entry is checked again before it is raised.
    // Destruction is deferred to the end of the frame, so the pointers stay valid here.
    for (const Entry& e : entries) {
        if (!e.trigger->takesPart() || !e.other->takesPart()) continue;
        const auto& components = e.trigger->gameObject().components();
        const std::size_t count = components.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *components[i];
            if (c.isActiveAndEnabled()) c.onTriggerEnter2D(*e.other);
        }
    }
}

}  // namespace quartet::engine
