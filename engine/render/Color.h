#pragma once
// A colour with straight (not premultiplied) alpha; every channel runs from 0 to 1.
#include "engine/core/Math.h"

namespace quartet::engine {

struct Color {
    /// Red, green, blue and alpha.
    float r = 0, g = 0, b = 0, a = 1;

    /// Opaque white: as a tint it leaves a picture unchanged.
    static const Color WHITE;
    /// Opaque black.
    static const Color BLACK;
    /// Transparent black: draws nothing.
    static const Color CLEAR;

    /// The colour a fraction t (clamped to 0..1) of the way from one colour to another, channel by channel.
    static Color lerp(Color from, Color to, float t) {
        return {engine::lerp(from.r, to.r, t), engine::lerp(from.g, to.g, t), engine::lerp(from.b, to.b, t), engine::lerp(from.a, to.a, t)};
    }
    /// True when every channel is equal.
    friend bool operator==(Color, Color) = default;
};

inline constexpr Color Color::WHITE{1, 1, 1, 1};
inline constexpr Color Color::BLACK{0, 0, 0, 1};
inline constexpr Color Color::CLEAR{0, 0, 0, 0};

}  // namespace quartet::engine
