#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace quartet::sdl {

/// One corner of a triangle: where it is, its colour (multiplied into the texture) and its texture point (0..1).
struct Vertex {
    engine::Vec2 position;
    engine::Color color = engine::Color::WHITE;
    engine::Vec2 uv;
};

}  // namespace quartet::sdl
