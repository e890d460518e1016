#pragma once
// An axis-aligned box on an object, in the object's space: size and offset are scaled and
// moved by the transform. Only enabled colliders of objects active in the hierarchy take part.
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
    Vec2 size{1, 1};
    /// The box's centre from the object's origin, in the object's space.
    Vec2 offset{0, 0};
    /// A trigger reports overlaps to its object's components instead of blocking.
    bool isTrigger = false;

    /// The box in world space.
    Bounds worldBounds() const;
    /// True when the collider is enabled, on an active object, and not being destroyed.
    bool takesPart() const;
    /// Unique in the engine; orders colliders by creation.
    std::uint32_t id() const { return id_; }

private:
    Physics2D& physics_;
    std::uint32_t id_;
};

}  // namespace quartet::engine
