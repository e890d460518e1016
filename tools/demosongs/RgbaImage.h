#pragma once
// A picture as rows of 8-bit red, green, blue and alpha, top row first.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quartet::demosongs {

/// width × height pixels of four bytes each.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    /// The first of the four bytes of pixel (x, y).
    std::uint8_t* at(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

}  // namespace quartet::demosongs
