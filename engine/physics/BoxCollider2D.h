#pragma once
// An axis-aligned box on an object, in the object's space: size and offset are scaled and
// moved by the transform. Only enabled colliders of objects active in the hierarchy take part.
// The world box is worked out again only after the collider's size or offset, its object or a
// parent changed, so queries and steps read it without walking the transforms each time.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace quartet::engine {

class Physics2D;

class BoxCollider2D : public Component {
public:
    /// Enlists in the physics of the engine it is made in.
    BoxCollider2D();
    /// Leaves the physics it enlisted in.
    ~BoxCollider2D() override;

    /// Width and height in the object's space.
    Vec2 size() const { return size_; }
    /// Sets the width and height in the object's space.
    void setSize(Vec2 size);
    /// The box's centre from the object's origin, in the object's space.
    Vec2 offset() const { return offset_; }
    /// Moves the box's centre, in the object's space.
    void setOffset(Vec2 offset);
    /// A trigger reports overlaps to its object's components instead of blocking.
    bool isTrigger = false;

    /// The box in world space.
    Bounds worldBounds() const;
    /// True when the collider is enabled, on an active object, and not being destroyed.
    bool takesPart() const;
    /// Unique in the engine; orders colliders by creation.
    std::uint32_t id() const { return id_; }

private:
    friend class Physics2D;

    // Where the collider sits in the physics' index of rows (see Physics2D).
    struct Rows {
        std::int64_t low = 0;
        std::int64_t high = -1;  // empty until indexed
        bool wide = false;
        std::uint64_t boundsVersion = 0;  // of the box filed
    };

    bool boundsStale() const { return boundsAt_ == 0 || transform().changedSince(boundsAt_); }
    // True when the box filed in the physics' rows is not the box as it is now.
    bool misfiled() const { return boundsStale() || rows_.boundsVersion != boundsVersion_; }
    Bounds computeWorldBounds() const;
    void reshaped();

    Physics2D& physics_;
    std::uint32_t id_;
    Vec2 size_{1, 1};
    Vec2 offset_{0, 0};
    mutable Bounds bounds_;
    mutable std::uint64_t boundsAt_ = 0;       // the transform clock's reading when bounds_ was worked out; 0: never
    mutable std::uint64_t boundsVersion_ = 0;  // counts the times bounds_ was worked out
    Rows rows_;
};

}  // namespace quartet::engine
