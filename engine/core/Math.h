#pragma once
// Small value types for positions and sizes; the board is 2D with a z for drawing order.
#include <cmath>

namespace quartet::engine {

/// A point or size in the plane.
struct Vec2 {
    /// The coordinates.
    float x = 0, y = 0;
    /// Component-wise sum.
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    /// Component-wise difference.
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    /// Both coordinates times a factor.
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    /// True when both coordinates are equal.
    friend bool operator==(Vec2, Vec2) = default;
};

/// A position, scale or direction in space.
struct Vec3 {
    /// The coordinates.
    float x = 0, y = 0, z = 0;
    /// Component-wise sum.
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    /// Component-wise difference.
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    /// Every coordinate times a factor.
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    /// True when every coordinate is equal.
    friend bool operator==(Vec3, Vec3) = default;
    /// The point in the plane, without z.
    Vec2 xy() const { return {x, y}; }
};

/// An axis-aligned box: centre and half extents.
struct Bounds {
    /// The middle of the box.
    Vec2 center;
    /// Half the width and half the height.
    Vec2 extents;
    /// The lower left corner.
    Vec2 min() const { return center - extents; }
    /// The upper right corner.
    Vec2 max() const { return center + extents; }
    /// True when the point lies inside or on the edge.
    bool contains(Vec2 p) const { return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y; }
    /// True when the two boxes share an area (touching edges do not count).
    bool overlaps(const Bounds& o) const {
        return std::fabs(center.x - o.center.x) < extents.x + o.extents.x && std::fabs(center.y - o.center.y) < extents.y + o.extents.y;
    }
};

/// Moves a value toward a target; t is clamped to 0..1.
inline float lerp(float a, float b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}

}  // namespace quartet::engine
