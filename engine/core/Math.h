#pragma once
// Small value types for positions and sizes; the board is 2D with a z for drawing order.
#include <cmath>

namespace quartet::engine {

/// A point or size in the plane.
struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

/// A position, scale or direction in space.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec2 xy() const { return {x, y}; }
};

/// An axis-aligned box: centre and half extents.
struct Bounds {
    Vec2 center;
    Vec2 extents;
    Vec2 min() const { return center - extents; }
    Vec2 max() const { return center + extents; }
    /// True when the point lies inside or on the edge.
    bool contains(Vec2 p) const {
        return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y;
    }
    /// True when the two boxes share an area (touching edges do not count).
    bool overlaps(const Bounds& o) const {
        return std::fabs(center.x - o.center.x) < extents.x + o.extents.x &&
               std::fabs(center.y - o.center.y) < extents.y + o.extents.y;
    }
};

/// Moves a value toward a target; t is clamped to 0..1.
inline float lerp(float a, float b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}

}  // namespace quartet::engine
