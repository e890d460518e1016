#pragma once
// Position, rotation about z and scale of an object, relative to its parent. World values are
// composed through the parents, so a child of a scaled object is scaled too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/ChildPath.h"
#include "engine/core/Math.h"

namespace quartet::engine {

class GameObject;

class Transform {
public:
    /// The transform of an object; objects make their own.
    explicit Transform(GameObject& owner) : owner_(owner), changedAt_(++clock_) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform places.
    GameObject& gameObject() const { return owner_; }

    /// Position relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    /// Sets the position relative to the parent.
    void setLocalPosition(Vec3 p) {
        const bool same = p == localPosition_;
        localPosition_ = p;
        if (!same) changed();
    }
    /// Degrees about z, counter-clockwise.
    float localRotation() const { return localRotation_; }
    /// Sets the rotation relative to the parent, in degrees.
    void setLocalRotation(float degrees) {
        const bool same = degrees == localRotation_;
        localRotation_ = degrees;
        if (!same) changed();
    }
    /// Scale relative to the parent.
    Vec3 localScale() const { return localScale_; }
    /// Sets the scale relative to the parent.
    void setLocalScale(Vec3 s) {
        const bool same = s == localScale_;
        localScale_ = s;
        if (!same) changed();
    }

    /// Position in the world, through every parent.
    Vec3 position() const;
    /// Moves the object so that its world position is p.
    void setPosition(Vec3 p);
    /// Rotation in the world, in degrees.
    float rotation() const;
    /// Turns the object so that its world rotation is the given degrees.
    void setRotation(float degrees);
    /// Scale in the world: the product of the scales up the chain.
    Vec3 lossyScale() const;
    /// A point given in this transform's space, in world space.
    Vec3 transformPoint(Vec3 local) const;
    /// A world point in this transform's space.
    Vec3 inverseTransformPoint(Vec3 world) const;

    /// The parent, or nullptr for a root.
    Transform* parent() const { return parent_; }
    /// Re-parents, keeping the world position, rotation and scale; nullptr makes a root.
    void setParent(Transform* parent);
    /// Re-parents keeping the local values (how builders attach freshly made children).
    void setParentKeepLocal(Transform* parent);
    /// The number of direct children.
    std::size_t childCount() const { return children_.size(); }
    /// The child at an index; an index outside the children is a programmer's mistake.
    Transform& child(std::size_t index) const;
    /// The descendant at a path of child positions ({2, 0} is child 0 of child 2), or nullptr
    /// where the path leaves the hierarchy; an empty path is this transform.
    Transform* descendant(const ChildPath& path);
    /// The descendant at a path, read only (a prototype's parts).
    const Transform* descendant(const ChildPath& path) const { return const_cast<Transform*>(this)->descendant(path); }
    /// The first direct child with that name, or nullptr.
    Transform* find(const char* name) const;
    /// The direct children, in order.
    const std::vector<Transform*>& children() const { return children_; }
    /// The root of this transform's hierarchy.
    Transform& root();

    /// A reading of the clock that every change of any transform (a move, turn, scale or new
    /// parent) advances; what is worked out from a chain of transforms remembers it.
    static std::uint64_t clock() { return clock_; }
    /// True when this transform or one above it changed after the clock read stamp.
    bool changedSince(std::uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changedAt_ > stamp) return true;
        return false;
    }

private:
    void detach();
    void changed() { changedAt_ = ++clock_; }

    // One clock for the whole program: a stamp only ever compares with readings of the same clock.
    static inline std::uint64_t clock_ = 0;

    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t changedAt_;
};

}  // namespace quartet::engine
