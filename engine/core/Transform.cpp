/*
 * Converts points, angles and scales between local and world space by walking parent links, and
 * keeps the two sides of those links in step. Nothing composed is cached here: world reads climb
 * the chain on each call, and world setters turn their argument into a local value and pass it to
 * the local setter, which stamps the change. Parent changes go through setParentKeepLocal, so the
 * child lists, the stamp and the engine's notice stay together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace quartet::engine {

namespace {

Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Applies one level of scale, rotation and translation to a point.
Vec3 applyLocal(Vec3 p, Vec3 position, float rotationDegrees, Vec3 scale) {
    // Scale, then rotation, then translation: (1, 0) with scale 2, rotation 90 and position (5, 0)
    // becomes (2, 0), then (0, 2), then (5, 2). Another order would give another point.
    const Vec2 r = rotate({p.x * scale.x, p.y * scale.y}, rotationDegrees);
    return {r.x + position.x, r.y + position.y, p.z * scale.z + position.z};
}

// Takes the steps of applyLocal back in reverse order. An axis scaled by 0 has lost its
// coordinate, so 0 is returned for it instead of dividing.
Vec3 undoLocal(Vec3 p, Vec3 position, float rotationDegrees, Vec3 scale) {
    const Vec2 r = rotate({p.x - position.x, p.y - position.y}, -rotationDegrees);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(r.x, scale.x), safeDiv(r.y, scale.y), safeDiv(p.z - position.z, scale.z)};
}

}  // namespace

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent_) p = applyLocal(p, t->localPosition_, t->localRotation_, t->localScale_);
    return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // The recursion reaches the root first, so the outermost level is undone first, the reverse of
    // transformPoint.
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    return undoLocal(p, localPosition_, localRotation_, localScale_);
}

// localPosition_ is already in the parent's space, so this object's own rotation and scale play no
// part.
Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

// A plain sum that is not wrapped: 350 under a parent at 20 reads 370.
float Transform::rotation() const { return localRotation_ + (parent_ ? parent_->rotation() : 0.0f); }

void Transform::setRotation(float degrees) { setLocalRotation(degrees - (parent_ ? parent_->rotation() : 0.0f)); }

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

void Transform::setParent(Transform* parent) {
    // World values must be read before the link changes, as they depend on the old parent. A world
    // scale of 6 under a new parent of scale 2 then becomes a local 3.
    const Vec3 worldPosition = position();
    const float worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    setParentKeepLocal(parent);
    const Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    setLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y), safeDiv(worldScale.z, parentScale.z)});
    setRotation(worldRotation);
    setPosition(worldPosition);
}

void Transform::setParentKeepLocal(Transform* parent) {
    if (parent == parent_) return;
    // A cycle would make every walk up the parents endless, so this is checked before any link is
    // touched.
    for (Transform* up = parent; up; up = up->parent_) assert(up != this && "a transform cannot become its own descendant");
    detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    changed();
    Engine::current().hierarchyChanged(owner_);
}

// Relies on a set parent_ always listing this transform among its children. It leaves the stamp
// alone; setParentKeepLocal calls changed() afterwards.
void Transform::detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Searched from the newest child: a pool's fresh instance leaves its parent for a tile at once.
    siblings.erase(std::prev(std::find(siblings.rbegin(), siblings.rend(), this).base()));
    parent_ = nullptr;
}

Transform& Transform::child(std::size_t index) const {
    assert(index < children_.size() && "child index outside the children");
    return *children_[index];
}

Transform* Transform::descendant(const ChildPath& path) {
    Transform* t = this;
    for (std::size_t index : path) {
        if (index >= t->children_.size()) return nullptr;
        t = t->children_[index];
    }
    return t;
}

Transform* Transform::find(const char* name) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace quartet::engine
